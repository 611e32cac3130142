#include "enrol/wizard/key_owner_dialog.h"

#include "platform/os/format_text.h"
#include "platform/ui/dialog.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace enrolwizard {
namespace {

constexpr int kEditColumns = 30;

class TfKeyNew final : public QDialog {
public:
    TfKeyNew(const WinText& name, KeyOwnerForm form) : QDialog(ui::dialogParent()), form_(form)
    {
        setObjectName("TfKeyNew");
        setWindowTitle(form == KeyOwnerForm::Password ? "Введите пароль" : "Владелец ключа");
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);

        auto* layout = new QFormLayout(this);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        edName = addRow(*layout, "edName", "Фамилия", true, 22);
        Edit1 = addRow(*layout, "Edit1", "Имя", false, 20);
        Edit2 = addRow(*layout, "Edit2", "Отчество", false, 20);
        Edit3 = addRow(*layout, "Edit3", "Блокировочное слово", true, 15);
        edNewPsw = addRow(*layout, "edNewPsw", form == KeyOwnerForm::Password ? "Пароль" : "Новый пароль", true, 15);
        edRepPsw = addRow(*layout, "edRepPsw", "Пароль повторно", true, 15);
        for (QLineEdit* password : {edNewPsw, edRepPsw}) {
            password->setEchoMode(QLineEdit::Password);
            password->setStyleSheet("QLineEdit { lineedit-password-character: 42 }");  // "*", whatever the style
        }

        if (form == KeyOwnerForm::Password) {
            const QStringList words = ui::toQString(name).split(' ');
            QLineEdit* parts[] = {edName, Edit1, Edit2};
            for (int index = 0; index < 3; ++index) {
                QLineEdit* part = parts[index];
                // The stored name is shown whole, so that one that is too long can be told.
                part->setMaxLength(32767);
                part->setText(index < words.size() ? words[index] : QString());
                part->setReadOnly(true);
                part->setEnabled(false);
                part->setFocusPolicy(Qt::NoFocus);
            }
            layout->setRowVisible(edRepPsw, false);
        }

        auto* buttons = new QDialogButtonBox;
        QPushButton* enter = buttons->addButton("Ввод", QDialogButtonBox::AcceptRole);
        enter->setObjectName("BitBtn1");
        buttons->addButton("Отмена", QDialogButtonBox::RejectRole)->setObjectName("BitBtn2");
        enter->setDefault(true);
        connect(buttons, &QDialogButtonBox::accepted, this, [this] { enterClicked(); });
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        layout->addRow(buttons);

        ui::rememberPlacement(*this, "TfKeyNew", ui::Placement::Position);
    }

    [[nodiscard]] KeyOwnerInput input() const
    {
        const QString password = edNewPsw->text();
        return {ui::toWin(edName->text()),
                ui::toWin(Edit1->text()),
                ui::toWin(Edit2->text()),
                ui::toWin(Edit3->text()),
                ui::toWin(password),
                ui::toWin(edRepPsw->text()),
                ui::toQString(ui::toWin(password)) != password};
    }

private:
    static QLineEdit* addRow(QFormLayout& layout, const char* name, const QString& caption, bool bold, int limit)
    {
        auto* edit = new QLineEdit;
        edit->setObjectName(name);
        edit->setMaxLength(limit);
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kEditColumns);
        auto* label = new QLabel(caption);
        QFont font = label->font();
        font.setBold(bold);
        label->setFont(font);
        label->setBuddy(edit);
        layout.addRow(label, edit);
        return edit;
    }

    void enterClicked()
    {
        const auto complaint = checkKeyOwner(input(), form_);
        if (!complaint) {
            accept();
            return;
        }
        if (complaint->information)
            wxf::wxfWinShowMessage(complaint->text);
        else
            wxf::wxfWinErrorMessage(complaint->text);
        switch (complaint->focus) {
        case KeyOwnerInputField::Surname:
            (form_ == KeyOwnerForm::NewKey ? edName : Edit3)->setFocus();
            break;
        case KeyOwnerInputField::BlockWord:
            Edit3->setFocus();
            break;
        case KeyOwnerInputField::Password:
            edNewPsw->setFocus();
            break;
        case KeyOwnerInputField::None:
            break;
        }
    }

    const KeyOwnerForm form_;
    QLineEdit* edName;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QLineEdit* edNewPsw;
    QLineEdit* edRepPsw;
};

}  // namespace

WinText withoutOuterBlanks(const WinText& text)
{
    const std::string& bytes = text.bytes();
    const std::size_t first = bytes.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return WinText::fromBytes(bytes.substr(first, bytes.find_last_not_of(' ') - first + 1));
}

WinText ownerName(const KeyOwnerInput& input)
{
    return withoutOuterBlanks(input.surname) + " "_win + withoutOuterBlanks(input.firstName) + " "_win +
           withoutOuterBlanks(input.patronymic);
}

std::optional<KeyOwnerComplaint> checkKeyOwner(const KeyOwnerInput& input, KeyOwnerForm form)
{
    const WinText enterValue = "Введите значение"_win;
    if (withoutOuterBlanks(input.surname).empty())
        return KeyOwnerComplaint{enterValue, false, KeyOwnerInputField::Surname};
    if (ownerName(input).size() > kLongestOwnerName)
        return KeyOwnerComplaint{"ФИО пользователя превышает 64 символа.\nПользуйтесь сокращениями."_win, false,
                                 KeyOwnerInputField::Surname};
    if (withoutOuterBlanks(input.blockWord).empty())
        return KeyOwnerComplaint{enterValue, false, KeyOwnerInputField::BlockWord};
    if (form == KeyOwnerForm::NewKey && input.password != input.repeated)
        // "введеный" is the system's spelling.
        return KeyOwnerComplaint{"Новый пароль и повторно введеный должны быть одинаковы !"_win, false,
                                 KeyOwnerInputField::Password};
    // The key would be locked under another password than the one the user typed.
    if (input.passwordLostCharacters)
        return KeyOwnerComplaint{"Пароль содержит символы, которых нет в кодировке Windows"_win, false,
                                 KeyOwnerInputField::Password};
    if (input.password.size() < kShortestKeyPassword)
        return KeyOwnerComplaint{formatText("Длина пароля должна быть минимум %d знаков !"_win, kShortestKeyPassword),
                                 true, KeyOwnerInputField::None};
    return std::nullopt;
}

std::optional<KeyOwner> askKeyOwner(const WinText& name, KeyOwnerForm form)
{
    TfKeyNew dialog(name, form);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const KeyOwnerInput input = dialog.input();
    return KeyOwner{form == KeyOwnerForm::NewKey ? ownerName(input) : name, input.password, input.blockWord};
}

}  // namespace enrolwizard
