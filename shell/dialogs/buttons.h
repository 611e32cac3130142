#pragma once

#include <QString>
#include <functional>

class QBoxLayout;
class QDialog;
class QPushButton;

namespace shell {

/// A button that Enter does not press unless it is made the default.
QPushButton* addButton(QBoxLayout& row, const QString& caption, std::function<void()> action);

/// The usual last row of a dialog: its default button, and "Отменить".
[[nodiscard]] QBoxLayout* confirmOrCancel(QDialog& dialog, const QString& caption, std::function<void()> confirm);

}  // namespace shell
