#pragma once

// Where stored paths meet file dialogs and the desktop, which speak real paths in UTF-8.

#include <QString>
#include <string>
#include <string_view>

namespace ui {

/// A real path, as a file dialog or the desktop gives it, the way the system stores it.
[[nodiscard]] std::string storedPath(const QString& realPath);

/// A stored path as the real one, for a file dialog or the desktop.
[[nodiscard]] QString realPath(std::string_view storedPath);

}  // namespace ui
