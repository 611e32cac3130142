#pragma once

// TfSelectDir: a folder, picked in a tree of the file system or typed.

#include <QString>
#include <optional>
#include <string_view>

namespace providers {

/// Modal over the current window. The tree opens at `start`, a stored path (the floppy's "a:\KEYS" is its folder),
/// with its parents expanded and itself chosen and in view; a folder that does not exist opens it at the nearest one
/// that does. The chosen folder's real path, nothing when cancelled.
[[nodiscard]] std::optional<QString> chooseFolder(const QString& caption, std::string_view start);

}  // namespace providers
