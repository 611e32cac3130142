#pragma once

// Where the entries of a combo box come from. Each is a line "name=value".

#include "platform/os/encoding.h"

#include <optional>
#include <vector>

namespace core {
class SimpleRecord;
}

namespace formdesk {

using ComboLines = std::vector<WinText>;

/// The lines of a cp1251 text file; nothing when it cannot be read.
[[nodiscard]] std::optional<ComboLines> fileList(std::string_view path);

/// One line for each record of a settings section. The parameters are the source (see wxf::getINI), the name field
/// and the value field; two more name a field of the document and the field of the settings that must equal it.
[[nodiscard]] ComboLines settingsList(const std::vector<std::string>& params, const core::SimpleRecord* document);

}  // namespace formdesk
