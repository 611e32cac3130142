#include "crypto/providers/shared/dialogs/key_dialog.h"

#include "platform/os/format_text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>

namespace providers {
namespace {

QLineEdit* passwordEdit(const char* name)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setEchoMode(QLineEdit::Password);
    return edit;
}

}  // namespace

std::optional<KeyEntry> askKeyEntry(KeyDialogMode mode, const WinText& name)
{
    QDialog dialog(ui::dialogParent());
    dialog.setWindowTitle(mode == KeyDialogMode::PasswordOnly ? "Введите пароль" : "Параметры ключа");
    auto* form = new QFormLayout(&dialog);
    form->setSizeConstraint(QLayout::SetFixedSize);

    auto* owner = new QLineEdit(ui::toQString(name));
    owner->setObjectName("edName");
    owner->setMaxLength(kLongestOwnerName);
    owner->setReadOnly(mode != KeyDialogMode::NewKey);
    owner->setMinimumWidth(owner->fontMetrics().averageCharWidth() * kLongestOwnerName / 2);
    form->addRow("Владелец ключа", owner);

    QLineEdit* previous = mode == KeyDialogMode::NewKey ? nullptr : passwordEdit("edOldPassword");
    QLineEdit* fresh = mode == KeyDialogMode::PasswordOnly ? nullptr : passwordEdit("edNewPassword");
    QLineEdit* repeated = fresh ? passwordEdit("edRepeatPassword") : nullptr;
    if (previous)
        form->addRow(mode == KeyDialogMode::Change ? "Прежний пароль" : "Пароль", previous);
    if (fresh) {
        form->addRow("Новый пароль", fresh);
        form->addRow("Повторите пароль", repeated);
    }

    const ui::ConfirmButtons buttons = ui::confirmButtons(dialog, "Ввод", [&] {
        if (mode == KeyDialogMode::NewKey && owner->text().trimmed().isEmpty())
            return owner->setFocus();
        if (fresh && fresh->text() != repeated->text()) {
            wxf::wxfWinErrorMessage("Новый пароль и повторно введеный должны быть одинаковы !"_win);
            return repeated->setFocus();
        }
        if (fresh && fresh->text().size() < kShortestPassword) {
            wxf::wxfWinErrorMessage(formatText("Длина пароля должна быть минимум %d знаков !"_win, kShortestPassword));
            return fresh->setFocus();
        }
        dialog.accept();
    });
    buttons.confirm->setDefault(true);
    form->addRow(buttons.box);
    (mode == KeyDialogMode::NewKey ? owner : previous)->setFocus();

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    KeyEntry entry{ui::toWin(owner->text().trimmed()), {}, {}};
    if (mode == KeyDialogMode::NewKey)
        entry.password = ui::toWin(fresh->text());
    else
        entry.password = ui::toWin(previous->text());
    if (mode == KeyDialogMode::Change)
        entry.newPassword = ui::toWin(fresh->text());
    return entry;
}

}  // namespace providers
