#pragma once

// What the request maker's dialogs check when the user goes on; the text of the first failure, or nothing.

#include "enrol/classic/data_module.h"

#include <QString>
#include <optional>

namespace enrolclassic {

/// A settlement account is 20 digits; the edit's blanks do not count.
inline constexpr int kAccountDigits = 20;

[[nodiscard]] std::optional<WinText> organisationError(const OrgRow& row);

[[nodiscard]] std::optional<WinText> keyFolderError(std::string_view keyFolder);

/// A password must pass through the code pages unchanged: one that lost a character would never open the key.
[[nodiscard]] std::optional<WinText> keyError(const QString& name, const QString& password, const QString& repeat);

[[nodiscard]] std::optional<WinText> requestError(const contracts::NameFields& fields);

}  // namespace enrolclassic
