#pragma once

// The list of files, with their versions, that support asks for when something goes wrong at a workstation.

#include <string>
#include <string_view>
#include <vector>

namespace buildlist {

/// The programs and libraries of the system: as it ships for Windows and as it is built here. An item that ends with
/// a dot, such as "*.", fits names without an extension, which is how programs are named here.
inline constexpr std::string_view kDefaultMask = "*.exe, *.dll, *.zbl, *.so, *.";

/// One line of the list; texts in cp866.
struct FileRow {
    std::string name;     ///< As the mask's item spells its folder, then the name on disk.
    std::string version;  ///< Empty for a file without a version note.
    std::string size;     ///< In bytes.
    std::string date;     ///< Of the last write, in UTC: day, month and year, without leading zeros.
    std::string time;     ///< Hour, minute and second, likewise.
};

/// The plain files that fit each item of the comma-separated mask, item by item and by name within one; a file that
/// fits two items is listed twice. Hidden files, folders and files that cannot be opened are left out. Items are
/// stored paths, relative to the folder; an empty folder is the current one.
[[nodiscard]] std::vector<FileRow> listFiles(std::string_view mask, std::string_view folder = {});

/// A line "NAME VERSION SIZE DATE TIME" for each row, for copying into a letter.
[[nodiscard]] std::string textOf(const std::vector<FileRow>& rows);

}  // namespace buildlist
