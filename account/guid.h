#pragma once

#include "kernel/data/binding/export.h"

#include <optional>
#include <string>
#include <string_view>

namespace account {

/// The library of the document lists, which serves the engine by name.
inline constexpr std::string_view kDocumentsLibrary = "docdesk.dll";

/// Gives 0 and a new identifier in braces, or 1 after showing why there is none.
inline constexpr core::Export<int(std::string& guid)> kGetGUID{"_getGUID"};

/// A new document identifier, made by kGetGUID of kDocumentsLibrary.
[[nodiscard]] std::optional<std::string> getGUID();

}  // namespace account
