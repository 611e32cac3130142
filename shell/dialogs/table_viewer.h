#pragma once

#include <string_view>

namespace core {
class DTable;
}

namespace shell {

/// Shows an open table modally. True when a row was chosen; the table then stands on it.
bool showTable(std::string_view title, core::DTable& table, bool selectMode);

/// Shows a dBASE file, by its path from the installation folder.
void viewDbf(std::string_view title, std::string_view path);

}  // namespace shell
