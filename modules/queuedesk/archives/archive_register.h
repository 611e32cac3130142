#pragma once

#include "modules/queuedesk/named_list.h"

namespace queuedesk {

inline constexpr std::string_view kArchivePathColumn = "PATH";

/// Makes the folder with its SEND and RECEIVE, and registers it. Any failure but an empty path is shown.
std::optional<NamedRow> addArchive(core::DTable& archives, std::string_view name, std::string_view path);

}  // namespace queuedesk
