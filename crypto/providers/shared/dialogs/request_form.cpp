#include "crypto/providers/shared/dialogs/request_form.h"

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "view/messages.h"

#include <QComboBox>
#include <QDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

namespace providers {
namespace {

constexpr int kLongRegion = 128;
constexpr int kLongName = 64;
constexpr int kLongEmail = 40;
constexpr int kFieldColumns = 40;

}  // namespace

std::optional<RequestFields> runRequestForm(const QString& commonName, const QStringList& organizations,
                                            const RequestFormRules& rules)
{
    QDialog form(ui::dialogParent());
    form.setWindowTitle(rules.caption);

    const auto edit = [&](int limit) {
        auto* field = new QLineEdit;
        if (rules.limitsLengths)
            field->setMaxLength(limit);
        field->setMinimumWidth(field->fontMetrics().averageCharWidth() * kFieldColumns);
        return field;
    };
    QLineEdit* edCountry = edit(2);
    edCountry->setText("RU");
    edCountry->setEnabled(false);
    QLineEdit* edStateOrProvince = edit(kLongRegion);
    QLineEdit* edLocality = edit(kLongRegion);
    auto* cbOrganization = new QComboBox;
    cbOrganization->setEditable(true);
    cbOrganization->addItems(organizations);
    if (rules.limitsLengths)
        cbOrganization->lineEdit()->setMaxLength(kLongName);
    QLineEdit* edOrganizationUnit = edit(kLongName);
    QLineEdit* edTitle = edit(kLongName);
    QLineEdit* edCommonName = edit(kLongName);
    edCommonName->setText(commonName);
    edCommonName->setEnabled(false);
    QLineEdit* edEMail = edit(kLongEmail);

    auto* group = new QGroupBox("Параметры ");
    auto* fields = new QFormLayout(group);
    fields->addRow("Страна", edCountry);
    fields->addRow("Район (Область)", edStateOrProvince);
    fields->addRow("Город", edLocality);
    fields->addRow("Организация", cbOrganization);
    fields->addRow("Подразделение", edOrganizationUnit);
    fields->addRow("Должность", edTitle);
    fields->addRow("Полное имя", edCommonName);
    fields->addRow("E-mail", edEMail);

    const ui::ConfirmButtons buttons = ui::confirmButtons(form, "Создать", [&] {
        if (rules.requiresFields) {
            for (QLineEdit* required : {edStateOrProvince, edLocality, edOrganizationUnit, edTitle, edEMail}) {
                if (required->text().trimmed().isEmpty()) {
                    wxf::wxfWinErrorMessage("Поле должно быть заполнено"_win);
                    required->setFocus();
                    return;
                }
            }
        }
        form.accept();
    });
    buttons.confirm->setDefault(true);
    buttons.cancel->setAutoDefault(false);
    if (rules.shown) {
        const RequestFields& fields = *rules.shown;
        const std::pair<QLineEdit*, QString> values[] = {
            {edCountry, fields.country},   {edStateOrProvince, fields.stateOrProvince},
            {edLocality, fields.locality}, {edOrganizationUnit, fields.organizationalUnit},
            {edTitle, fields.title},       {edCommonName, fields.commonName},
            {edEMail, fields.email}};
        for (const auto& [edit, value] : values) {
            edit->setText(value);
            edit->setReadOnly(true);
        }
        cbOrganization->clear();
        cbOrganization->addItem(fields.organization);
        cbOrganization->setEditable(false);
        buttons.confirm->hide();
        buttons.cancel->setText("Выход");
    }

    auto* layout = new QVBoxLayout(&form);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(group);
    layout->addWidget(buttons.box);
    if (form.exec() != QDialog::Accepted)
        return std::nullopt;
    return RequestFields{
        edCountry->text(),          edStateOrProvince->text(), edLocality->text(),   cbOrganization->currentText(),
        edOrganizationUnit->text(), edTitle->text(),           edCommonName->text(), edEMail->text()};
}

}  // namespace providers
