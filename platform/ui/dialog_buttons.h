#pragma once

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <functional>

namespace ui {

/// A dialog's last row: the button `caption`, whose click calls `confirm`, and "Отменить", which rejects the dialog.
/// The box has no parent until it is laid out; the caller chooses which button Enter presses.
struct ConfirmButtons {
    QDialogButtonBox* box;
    QPushButton* confirm;
    QPushButton* cancel;
};
[[nodiscard]] ConfirmButtons confirmButtons(QDialog& dialog, const QString& caption, std::function<void()> confirm);

/// The default button, which calls the dialog's accept(), and "Отменить", which Enter does not press.
QDialogButtonBox* makeButtons(QDialog& dialog, const QString& acceptCaption);

}  // namespace ui
