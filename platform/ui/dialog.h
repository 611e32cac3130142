#pragma once

class QWidget;

namespace ui {

/// The window that a new dialog or message box belongs over: the topmost modal one, else the active one, else null.
[[nodiscard]] QWidget* dialogParent();

}  // namespace ui
