/*
 * Shows the passport data of a key's owner in a modal form and carries it between the signature's
 * record and a CardData. The intended path is cardDataOf, editCardData, then storeCardData: the
 * dialog works on the CardData alone and does not see the record. Text turns from cp866 into Qt's
 * strings in edit and back in dosOf, while the date goes through DateEdit, which has its own
 * spelling for an absent date.
 */
#include "crypto/alpha/dialogs/card_dialog.h"

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"

#include <QDateEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sealalpha {
namespace {

constexpr int kShortField = 20;
constexpr int kLongField = 128;
constexpr int kWidthInCharacters = 48;

QLineEdit* edit(QFormLayout& form, const char* name, const QString& label, const std::string& dosText, int limit)
{
    auto* field = new QLineEdit(ui::toQString(std::string_view(dosText)));
    field->setObjectName(name);
    // QLineEdit cuts a text that is already longer than the limit, so the limit applies to stored
    // values as well as to typing.
    field->setMaxLength(limit);
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * kWidthInCharacters);
    form.addRow(label, field);
    // The group box behind the form takes ownership of the field, so the pointer is good for as
    // long as the dialog lives.
    return field;
}

std::string dosOf(const QLineEdit& field)
{
    return WIN2DOS(ui::toWin(field.text()));
}

// Ten characters, as long as a date in kDateFormat.
constexpr std::string_view kNoDate = "  .  .    ";
const QString kDateFormat = "dd.MM.yyyy";
// The day that stands for no date, as the card has always had it; it shows as an empty date.
const QDate kEmptyDate(1899, 12, 30);

/// A date of four-digit years, or none: Delete empties it.
class DateEdit final : public QDateEdit {
public:
    explicit DateEdit(std::string_view text)
    {
        setObjectName("dePDate");
        setDisplayFormat(kDateFormat);
        // Qt shows the special value text when the date equals the minimum. The empty day must
        // therefore be the minimum, or it would show as 30.12.1899.
        setMinimumDate(kEmptyDate);
        setSpecialValueText(QString::fromLatin1(kNoDate.data(), kNoDate.size()));
        setCalendarPopup(true);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        // Text that does not parse, such as kNoDate or an empty string, gives an invalid date and
        // so the empty day; "05.03.2004" gives 5 March 2004.
        const QDate date = QDate::fromString(QString::fromLatin1(text.data(), text.size()), kDateFormat);
        setDate(date.isValid() ? date : kEmptyDate);
    }

    [[nodiscard]] std::string storedText() const
    {
        return date() == kEmptyDate ? std::string(kNoDate) : date().toString(kDateFormat).toStdString();
    }

private:
    void keyPressEvent(QKeyEvent* event) override
    {
        // Caught before the base class sees it, so Delete clears the whole date and not one
        // character or section.
        if (event->key() == Qt::Key_Delete)
            return setDate(kEmptyDate);
        QDateEdit::keyPressEvent(event);
    }
};

}  // namespace

CardData cardDataOf(const core::SimpleRecord& signature)
{
    // The values are matched to the members of CardData by position. All are strings, so a changed
    // order would still compile and put texts into the wrong fields.
    return {signature.asString("PNum"), signature.asString("PVidan"), signature.asString("PDate"),
            signature.asString("PCod"), signature.asString("Prim")};
}

void storeCardData(const CardData& card, core::SimpleRecord& signature)
{
    signature.add("PNum", card.number);
    signature.add("PVidan", card.issuedBy);
    signature.add("PDate", card.issueDate);
    signature.add("PCod", card.subdivisionCode);
    signature.add("Prim", card.note);
}

bool editCardData(const WinText& ownerName, CardData& card)
{
    QDialog dialog(ui::dialogParent());
    dialog.setObjectName("TfCardReg");
    dialog.setWindowTitle("Карточка регистрации открытого ключа");
    auto* layout = new QVBoxLayout(&dialog);
    // The dialog takes its size from its contents and cannot be resized, which is why only its
    // position is remembered below.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* owner = new QGroupBox("Сведения о владельце ключа подписи");
    auto* form = new QFormLayout(owner);
    auto* name = new QLineEdit(ui::toQString(ownerName));
    name->setObjectName("edFIO");
    name->setReadOnly(true);
    // Shown for orientation only; the name is not read back.
    name->setEnabled(false);
    form->addRow("ФИО", name);
    auto* passport = new QGroupBox("Данные паспорта");
    auto* passportForm = new QFormLayout(passport);
    QLineEdit* number = edit(*passportForm, "edPNum", "Номер", card.number, kShortField);
    QLineEdit* issuedBy = edit(*passportForm, "mPVidan", "Выдан", card.issuedBy, kLongField);
    auto* date = new DateEdit(card.issueDate);
    passportForm->addRow("Дата выдачи", date);
    QLineEdit* code = edit(*passportForm, "edPCod", "Код подразделения", card.subdivisionCode, kShortField);
    form->addRow(passport);
    QLineEdit* note = edit(*form, "mPrim", "Примечание", card.note, kLongField);
    layout->addWidget(owner);

    auto* buttons = ui::makeButtons(dialog, "Сохранить");
    layout->addWidget(buttons);
    ui::rememberPlacement(dialog, "TfCardReg", ui::Placement::Position);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Read while the dialog still owns the fields, and in the member order of CardData. This is
    // the one place where the caller's card changes.
    card = {dosOf(*number), dosOf(*issuedBy), date->storedText(), dosOf(*code), dosOf(*note)};
    return true;
}

}  // namespace sealalpha
