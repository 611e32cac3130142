#pragma once

// Where the keys of a new signature go.

#include <QString>
#include <optional>
#include <string>

class QWidget;

namespace sealgamma {

/// The name up to its first blank, then the first letters of its second and third words.
[[nodiscard]] std::string shortFolderName(std::string_view name);

/// Inside the installation a folder is kept relative to it, so that the installation may move.
[[nodiscard]] std::string storedKeyFolder(std::string_view folder);

/// A stored key folder as the user reads it: the real path, in full; a floppy's or a token's spelling as it is.
[[nodiscard]] QString shownKeyFolder(std::string_view storedFolder);

struct KeyFolders {
    std::string publicFolder;
    std::string secretFolder;
};

/// The key-directory dialog, starting from the proposal; nothing when cancelled or when a folder cannot be made.
/// Texts are cp866.
[[nodiscard]] std::optional<KeyFolders> chooseKeyFolders(QWidget* parent, const KeyFolders& proposal,
                                                         std::string_view shortName);

}  // namespace sealgamma
