#pragma once

class QString;

namespace ui {

/// The confirmation box of an operation that the user may call off: "Да", which Enter presses, and "Отмена", which
/// Escape presses; over the window that dialogParent() gives. True for "Да".
[[nodiscard]] bool confirmed(const QString& question);

}  // namespace ui
