#include "shell/login/password_editor.h"

#include "platform/ui/dialog.h"
#include "platform/ui/help.h"
#include "platform/ui/text.h"
#include "shell/dialogs/buttons.h"
#include "shell/rights/rights_block.h"
#include "view/messages.h"

#include <QDialog>
#include <QFormLayout>
#include <QLineEdit>

namespace shell {
namespace {

constexpr int kHelpTopic = 30;
constexpr int kFieldWidthInLetters = 26;

class TSetPass : public QDialog {
public:
    explicit TSetPass(PasswordForm form) : QDialog(ui::dialogParent())
    {
        setWindowTitle(form == PasswordForm::NewPerson ? "Новый пользователь" : "Смена пароля");
        ui::setHelpTopic(*this, kHelpTopic);
        auto* layout = new QFormLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        if (form != PasswordForm::Anothers) {
            first_ = makePasswordField();
            if (form == PasswordForm::NewPerson)
                first_->setEchoMode(QLineEdit::Normal);
            layout->addRow(form == PasswordForm::NewPerson ? "Имя" : "Старый пароль", first_);
        }
        layout->addRow("Пароль", password_);
        layout->addRow("Повтор пароля", repeated_);
        layout->addRow(confirmOrCancel(*this, "Сохранить", [this] { save(); }));
    }

    [[nodiscard]] PasswordAnswer answer() const
    {
        return {first_ ? ui::toDos(first_->text()) : std::string(), ui::toDos(password_->text())};
    }

private:
    void save()
    {
        if (password_->text() == repeated_->text())
            return accept();
        wxf::wxfErrorMessage("Вы набрали РАЗНЫЕ пароли. Повторите, пожалуйста"_dos);
        password_->selectAll();
        password_->setFocus();
    }

    QLineEdit* first_ = nullptr;
    QLineEdit* password_ = makePasswordField();
    QLineEdit* repeated_ = makePasswordField();
};

}  // namespace

std::optional<PasswordAnswer> askPassword(PasswordForm form)
{
    TSetPass editor(form);
    return editor.exec() == QDialog::Accepted ? std::optional(editor.answer()) : std::nullopt;
}

QLineEdit* makePasswordField()
{
    auto* field = new QLineEdit;
    field->setEchoMode(QLineEdit::Password);
    field->setStyleSheet("QLineEdit { lineedit-password-character: 42 }");
    field->setMaxLength(kLongestPassword);
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * kFieldWidthInLetters);
    return field;
}

}  // namespace shell
