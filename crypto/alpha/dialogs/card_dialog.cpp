#include "crypto/alpha/dialogs/card_dialog.h"

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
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
    field->setMaxLength(limit);
    field->setMinimumWidth(field->fontMetrics().averageCharWidth() * kWidthInCharacters);
    form.addRow(label, field);
    return field;
}

std::string dosOf(const QLineEdit& field)
{
    return WIN2DOS(ui::toWin(field.text()));
}

}  // namespace

CardData cardDataOf(const core::SimpleRecord& signature)
{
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
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* owner = new QGroupBox("Сведения о владельце ключа подписи");
    auto* form = new QFormLayout(owner);
    auto* name = new QLineEdit(ui::toQString(ownerName));
    name->setObjectName("edFIO");
    name->setReadOnly(true);
    name->setEnabled(false);
    form->addRow("ФИО", name);
    auto* passport = new QGroupBox("Данные паспорта");
    auto* passportForm = new QFormLayout(passport);
    QLineEdit* number = edit(*passportForm, "edPNum", "Номер", card.number, kShortField);
    QLineEdit* issuedBy = edit(*passportForm, "mPVidan", "Выдан", card.issuedBy, kLongField);
    QLineEdit* date = edit(*passportForm, "dePDate", "Дата выдачи", {}, kShortField);
    date->setInputMask("99.99.9999; ");
    date->setText(ui::toQString(std::string_view(card.issueDate)));
    QLineEdit* code = edit(*passportForm, "edPCod", "Код подразделения", card.subdivisionCode, kShortField);
    form->addRow(passport);
    QLineEdit* note = edit(*form, "mPrim", "Примечание", card.note, kLongField);
    layout->addWidget(owner);

    auto* buttons = ui::makeButtons(dialog, "Сохранить");
    layout->addWidget(buttons);
    ui::rememberPlacement(dialog, "TfCardReg", ui::Placement::Position);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    card = {dosOf(*number), dosOf(*issuedBy), date->displayText().toStdString(), dosOf(*code), dosOf(*note)};
    return true;
}

}  // namespace sealalpha
