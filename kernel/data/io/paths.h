#pragma once

// Stored paths as text. Both '\' and '/' separate; for the files themselves see platform/os/file_system.h.

#include <string>
#include <string_view>

namespace core {

/// The folder with a separator at its end; an empty path stays empty.
[[nodiscard]] std::string checkPath(std::string_view folder);

/// What follows the last separator.
[[nodiscard]] std::string getFileName(std::string_view path);

/// What precedes the file name, with its separator.
[[nodiscard]] std::string getFilePath(std::string_view path);

/// Replaces an extension of up to three characters, or appends one; an empty extension changes nothing.
[[nodiscard]] std::string setExtention(std::string_view path, std::string_view extension);

/// "SERVER:\DATA" becomes "\\SERVER\DATA". Paths with a drive letter, a leading '/' or no colon stay.
[[nodiscard]] std::string fileServPath(std::string_view path);

/// The same, except that a path without a colon is taken to begin with a server's name too.
[[nodiscard]] std::string baseServPath(std::string_view path);

/// False only when the path does not exist.
[[nodiscard]] bool sys_access(std::string_view path);

/// Creates one folder; false also when it exists.
bool sys_mkdir(std::string_view path);

}  // namespace core
