#pragma once

class QWidget;

namespace ui {

/// The window that a new dialog or message box belongs over: the topmost modal one, else the active one, else the
/// main window when it is shown, else null.
[[nodiscard]] QWidget* dialogParent();

}  // namespace ui
