// TfReqSert: the fields of a key's certificate request, with the full name fixed to the key's.

#include "enrol/classic/checks.h"
#include "enrol/classic/dialogs/dialogs.h"
#include "platform/ui/dialog.h"
#include "platform/ui/text.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>

namespace enrolclassic {
namespace {

constexpr int kFieldColumns = 48;

}  // namespace

DialogResult ScreenDialogs::requestCertificate(contracts::NameFields& fields)
{
    QDialog dialog(ui::dialogParent());
    dialog.setWindowTitle("Создание запроса на сертификат");

    using Field = WinText contracts::NameFields::*;
    const std::pair<const char*, Field> kFields[] = {
        {"Страна", &contracts::NameFields::country},
        {"Область/Район", &contracts::NameFields::stateOrProvince},
        {"Город/Село", &contracts::NameFields::locality},
        {"Организация", &contracts::NameFields::organization},
        {"Подразделение", &contracts::NameFields::organizationalUnit},
        {"Должность", &contracts::NameFields::title},
        {"Полное имя", &contracts::NameFields::commonName},
        {"E-mail адрес", &contracts::NameFields::email},
    };
    auto* parameters = new QGroupBox("Параметры сертификата");
    auto* form = new QFormLayout(parameters);
    std::vector<std::pair<QLineEdit*, Field>> edits;
    for (const auto& [caption, field] : kFields) {
        auto* edit = new QLineEdit(ui::toQString(fields.*field));
        edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kFieldColumns);
        if (field == &contracts::NameFields::commonName) {
            edit->setReadOnly(true);
            QFont bold = edit->font();
            bold.setBold(true);
            edit->setFont(bold);
        }
        form->addRow(caption, edit);
        edits.emplace_back(edit, field);
    }

    contracts::NameFields edited = fields;
    const auto check = [&] {
        for (const auto& [edit, field] : edits)
            edited.*field = ui::toWin(edit->text());
        return requestError(edited);
    };
    stack(dialog, {parameters, goOnButtons(dialog, check, true)});
    const DialogResult result = dialogResult(dialog.exec());
    if (result == DialogResult::Ok)
        fields = edited;
    return result;
}

}  // namespace enrolclassic
