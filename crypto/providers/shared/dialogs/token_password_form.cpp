#include "crypto/providers/shared/dialogs/token_password_form.h"

#include "platform/ui/dialog.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_thread.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace providers {
namespace {

std::optional<WinText> runTokenPasswordForm()
{
    QDialog dialog(ui::dialogParent());
    dialog.setWindowTitle("Ввод пароля для доступа к eToken");
    auto* form = new QFormLayout(&dialog);
    form->setSizeConstraint(QLayout::SetFixedSize);
    auto* edit = new QLineEdit;
    edit->setObjectName("Edit1");
    edit->setEchoMode(QLineEdit::Password);
    // The token's form has always echoed "#", whatever the desktop's own password character.
    edit->setStyleSheet("QLineEdit { lineedit-password-character: 35; }");
    edit->setMaxLength(kLongestTokenPassword);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kLongestTokenPassword);
    form->addRow("Пароль", edit);

    auto* buttons = new QDialogButtonBox;
    buttons->addButton("Ввод", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    ui::rememberPlacement(dialog, "TfEtokenPsw", ui::Placement::Position);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return ui::toWin(edit->text());
}

}  // namespace

std::optional<WinText> askTokenPassword()
{
    return ui::runOnUiThread(runTokenPasswordForm);
}

std::optional<std::string> tokenPinFromUser()
{
    const std::optional<WinText> typed = askTokenPassword();
    return typed ? std::optional(typed->bytes()) : std::nullopt;
}

}  // namespace providers
