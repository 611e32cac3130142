/*
 * One modal dialog serves all three modes: the mode picks the title, the visible rows and the
 * rules applied before closing. runKeyForm() creates it and waits in exec(). The accept button
 * leads to enterClicked(), which checks the name, asks judgePasswords() and closes the form only
 * when there is no complaint. The texts are read after that, so returned values have passed the
 * checks of their mode. judgePasswords() touches no widget and can be called on its own.
 */
#include "crypto/providers/shared/dialogs/key_password_form.h"

#include "platform/os/format_text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

namespace providers {
namespace {

// A width in average characters, not a limit on the input: a longer name or password scrolls
// inside the edit.
constexpr int kEditColumns = 32;

// The edit is created without a parent; adding it to the form, which is already installed on the
// dialog, gives it its owner.
QLineEdit* addRow(QFormLayout& form, const char* name, const QString& label, QLineEdit::EchoMode echo)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setEchoMode(echo);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kEditColumns);
    form.addRow(label, edit);
    return edit;
}

class TfKey final : public QDialog {
public:
    TfKey(KeyFormMode mode, const QString& name) : QDialog(ui::dialogParent()), mode_(mode)
    {
        setWindowTitle(mode == KeyFormMode::EnterPassword ? "Введите пароль" : "Параметры ключа");
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);

        auto* form = new QFormLayout(this);
        // The dialog follows its layout's size hint, so it shrinks to the rows left visible and
        // cannot be resized by hand.
        form->setSizeConstraint(QLayout::SetFixedSize);
        edName = addRow(*form, "edName", "Имя владельца", QLineEdit::Normal);
        edName->setMaxLength(kLongestKeyName);
        edName->setText(name);
        edOldPsw = addRow(*form, "edOldPsw", mode == KeyFormMode::EnterPassword ? "Пароль" : "Прежний пароль",
                          QLineEdit::Password);
        edNewPsw = addRow(*form, "edNewPsw", "Новый пароль", QLineEdit::Password);
        edRepPsw = addRow(*form, "edRepPsw", "Пароль повторно", QLineEdit::Password);

        if (mode != KeyFormMode::NewKey) {
            // A name that is only shown looks like the window around it, and the tab key passes it by.
            edName->setReadOnly(true);
            edName->setFocusPolicy(Qt::NoFocus);
            QPalette shown = edName->palette();
            shown.setColor(QPalette::Base, palette().color(QPalette::Window));
            edName->setPalette(shown);
        }
        // NewKey shows the name and both new passwords, ChangePassword all four rows,
        // EnterPassword the name and one password. Hidden edits still exist and stay empty, so
        // values() can read them in any mode.
        form->setRowVisible(edOldPsw, mode != KeyFormMode::NewKey);
        form->setRowVisible(edNewPsw, mode != KeyFormMode::EnterPassword);
        form->setRowVisible(edRepPsw, mode != KeyFormMode::EnterPassword);

        auto* buttons = new QDialogButtonBox;
        QPushButton* enter = buttons->addButton("Ввод", QDialogButtonBox::AcceptRole);
        buttons->addButton("Отмена", QDialogButtonBox::RejectRole);
        enter->setDefault(true);
        // Goes through enterClicked() and not straight to accept(), so that a complaint can keep
        // the form open.
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { enterClicked(); });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        form->addRow(buttons);

        ui::rememberPlacement(*this, "TfKey", ui::Placement::Position);
    }

    [[nodiscard]] KeyFormValues values() const { return {edName->text(), edOldPsw->text(), edNewPsw->text()}; }

private:
    // The name is trimmed for this test only; values() returns it as typed. Each complaint returns
    // with the form still open and the typed texts kept.
    void enterClicked()
    {
        // A key is found again by its owner's name, so a new one cannot do without it.
        if (mode_ == KeyFormMode::NewKey && edName->text().trimmed().isEmpty()) {
            edName->setFocus();
            return;
        }
        switch (judgePasswords(mode_, edNewPsw->text(), edRepPsw->text())) {
        case PasswordComplaint::Differs:
            wxf::wxfWinErrorMessage("Новый пароль и повторно введеный должны быть одинаковы !"_win);
            edNewPsw->setFocus();
            return;
        case PasswordComplaint::TooShort:
            wxf::wxfWinShowMessage(formatText("Длина пароля должна быть минимум %d знаков !"_win, kShortestPassword));
            return;
        case PasswordComplaint::None:
            accept();
        }
    }

    const KeyFormMode mode_;
    QLineEdit* edName;
    QLineEdit* edOldPsw;
    QLineEdit* edNewPsw;
    QLineEdit* edRepPsw;
};

}  // namespace

// The difference is judged before the length: "abc" against "abd" is Differs, while "abc" typed
// twice is TooShort. Exactly 6 characters are enough. A password that is only entered is not
// judged, since the rules concern new ones.
PasswordComplaint judgePasswords(KeyFormMode mode, const QString& newPassword, const QString& repeated)
{
    if (mode == KeyFormMode::EnterPassword)
        return PasswordComplaint::None;
    if (newPassword != repeated)
        return PasswordComplaint::Differs;
    return newPassword.size() < kShortestPassword ? PasswordComplaint::TooShort : PasswordComplaint::None;
}

std::optional<KeyFormValues> runKeyForm(KeyFormMode mode, const QString& name)
{
    // The form lives until this function returns, so its edits can still be read after exec() has
    // closed the window.
    TfKey form(mode, name);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return form.values();
}

}  // namespace providers
