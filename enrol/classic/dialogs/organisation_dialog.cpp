// TfOrg: an organisation's name, account, client number and whether it signs with second signatures too.

#include "enrol/classic/checks.h"
#include "enrol/classic/dialogs/dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/text.h"

#include <QAbstractButton>
#include <QFormLayout>
#include <QGroupBox>
#include <QIntValidator>
#include <QLineEdit>
#include <QVBoxLayout>

namespace enrolclassic {
namespace {

// Groups 5, 3, 1 and 11 of the account's digits, the blanks kept in the value.
constexpr const char* kAccountMask = "00000 000 0 00000000000;_";
constexpr int kNameColumns = 50;

/// The account as the edit holds it: its groups with the blanks between them, an unfilled digit a blank too.
QString accountOf(const QLineEdit& edit)
{
    return edit.displayText().replace('_', ' ');
}

}  // namespace

bool ScreenDialogs::editOrganisation(OrgRow& row)
{
    QDialog dialog(ui::dialogParent());
    dialog.setWindowTitle("Ввод параметров организации");

    auto* name = new QLineEdit(ui::toQString(row.name));
    name->setMinimumWidth(name->fontMetrics().averageCharWidth() * kNameColumns);
    auto* account = new QLineEdit;
    account->setInputMask(kAccountMask);
    account->setText(ui::toQString(row.account));
    auto* clientNumber = new QLineEdit(row.clientNumber ? QString::number(row.clientNumber) : QString());
    clientNumber->setValidator(new QIntValidator(0, std::numeric_limits<int>::max(), clientNumber));

    auto* parameters = new QGroupBox(" Параметры организации ");
    auto* fields = new QFormLayout(parameters);
    fields->addRow("Наименование", name);
    fields->addRow("Расчетный счет", account);
    fields->addRow("Номер клиента", clientNumber);

    auto* signs = new QGroupBox("Имеет подписи");
    QButtonGroup* countSign = radioGroup(*signs, {{"Только первые", kFirstSign}, {"Первые и вторые", kSecondSign}});
    countSign->button(row.countSign == kFirstSign ? kFirstSign : kSecondSign)->setChecked(true);

    OrgRow edited = row;
    const auto check = [&] {
        edited.name = ui::toWin(name->text());
        edited.account = ui::toWin(accountOf(*account));
        edited.clientNumber = clientNumber->text().toInt();
        edited.countSign = countSign->checkedId();
        return organisationError(edited);
    };
    stack(dialog, {parameters, signs, goOnButtons(dialog, check, false, "Сохранить")});
    if (dialog.exec() != QDialog::Accepted)
        return false;
    row = edited;
    return true;
}

}  // namespace enrolclassic
