#pragma once

// Whole files and folders, by stored path (see path_resolver.h). lastError() explains every failure.

#include "platform/os/file.h"

#include <ctime>
#include <vector>

namespace platform {

/// The names of AtomicFile's drafts begin so. A crash can leave one behind; listings do not show them.
inline constexpr std::string_view kDraftPrefix = ".~draft-";

struct FileInfo {
    std::string name;  ///< Without the folder, in the letter case it has on disk.
    bool isFolder = false;
    std::int64_t size = 0;
    std::time_t modified = 0;
};

[[nodiscard]] std::optional<FileInfo> fileInfo(std::string_view path);
[[nodiscard]] bool isFile(std::string_view path);
[[nodiscard]] bool isFolder(std::string_view path);

/// False only when there certainly is nothing of that name; a name that cannot be examined counts as taken.
[[nodiscard]] bool exists(std::string_view path);

/// Whether two paths lead to one file or folder, however they are spelt.
[[nodiscard]] bool isSameFile(std::string_view first, std::string_view second);

/// Whether any File, of this process or another, has it open.
[[nodiscard]] bool isHeldOpen(std::string_view path);

[[nodiscard]] std::optional<std::string> readFile(std::string_view path);

// These three go through AtomicFile: after true the bytes are on the disk, and a failed write changes nothing.

[[nodiscard]] bool writeFile(std::string_view path, std::string_view bytes, Privacy privacy = Privacy::Normal);

/// Fails with FileError::Exists rather than replace a file.
[[nodiscard]] bool writeNewFile(std::string_view path, std::string_view bytes, Privacy privacy = Privacy::Normal);

[[nodiscard]] bool copyFile(std::string_view source, std::string_view target, Privacy privacy = Privacy::Normal);

/// For bytes that are not worth all the waiting for the disk.
[[nodiscard]] bool writeFile(std::string_view path, std::string_view bytes, Durability durability);

/// Adds to the end of a log, creating it when missing. Concurrent writers do not overwrite each other. Not synced.
bool appendToFile(std::string_view path, std::string_view bytes);

/// Fails with FileError::Busy while the file is open anywhere. Never removes a folder.
bool removeFile(std::string_view path);

/// Moves a file, if need be to another disk, and syncs the move. Fails with FileError::Busy while either is open.
[[nodiscard]] bool renameFile(std::string_view source, std::string_view target, Overwrite overwrite = Overwrite::Yes);

// An empty folder path is the current folder.

/// One level; fails with FileError::Exists when the name is taken.
[[nodiscard]] bool createFolder(std::string_view folder);

/// With the folders above it; true also when it is there already.
[[nodiscard]] bool createFolders(std::string_view folder);

/// Only an empty one.
bool removeFolder(std::string_view folder);

/// Puts the names of newly created files on the disk.
[[nodiscard]] bool syncFolder(std::string_view folder);

/// The files and folders whose names fit the mask, sorted by name without regard to case. No "." or "..".
[[nodiscard]] std::vector<FileInfo> listFolder(std::string_view folder, std::string_view mask = "*");

/// The names of the drafts that AtomicFiles left in the folder when their process died before the commit, which
/// listFolder() does not show.
[[nodiscard]] std::vector<std::string> draftsIn(std::string_view folder);

/// The path from the root, as it is spelt on disk. A trailing separator is kept.
[[nodiscard]] std::string absolutePath(std::string_view path);

}  // namespace platform
