#pragma once

// TfSelectDir: a folder, picked in a tree of the file system or typed.

#include <QString>
#include <optional>

namespace providers {

/// Modal over the current window, starting at `start` (a real path); the chosen folder's real path, nothing when
/// cancelled.
[[nodiscard]] std::optional<QString> chooseFolder(const QString& caption, const QString& start);

}  // namespace providers
