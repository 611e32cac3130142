#pragma once

// Key folders as the request maker hands them to the carrier crypto module: absolute, so that they mean the same
// whatever the current folder, and ending in a separator, since the carrier's files are named below it.

#include <QString>
#include <string>
#include <string_view>

namespace enrolclassic {

/// The floppy, where keys have always been kept by default.
inline constexpr std::string_view kFloppyFolder = "a:\\";

/// What the user typed or chose (a real path, or the floppy's "a:"): relative paths lie in the installation.
/// Empty when nothing was given.
[[nodiscard]] std::string keyFolderOf(const QString& input);

/// The folder as the key-folder edit shows it.
[[nodiscard]] QString shownKeyFolder(std::string_view keyFolder);

[[nodiscard]] bool keyFolderExists(std::string_view keyFolder);

}  // namespace enrolclassic
