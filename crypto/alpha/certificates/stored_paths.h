#pragma once

// Paths as the settings keep them: what lies in the installation folder is stored relative to it, with backslashes,
// so that the installation can be moved or shared; other paths are kept whole.

#include <QString>
#include <string>
#include <string_view>

namespace sealalpha {

/// A stored path, cp866, in the settings' form. The installation folder is found in it whichever separators either
/// of them spells.
[[nodiscard]] std::string storedInInstallation(std::string_view storedPath);

/// The same for a real path that a file dialog gave.
[[nodiscard]] std::string storedInInstallation(const QString& realPath);

/// A stored path as the user reads it: the real path of the file or folder, or the floppy and token spellings as they
/// are, since those name no folder of their own.
[[nodiscard]] QString shownPath(std::string_view storedPath);

}  // namespace sealalpha
