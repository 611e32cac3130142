#include "crypto/providers/shared/dialogs/request_form.h"

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/placement.h"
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

/// TfReqCert's controls, laid out in the fixed order of a subject.
class RequestForm {
    bool limitsLengths_;  // before the controls, which it shapes

public:
    RequestForm(const QString& caption, bool limitsLengths) : limitsLengths_(limitsLengths)
    {
        form.setWindowTitle(caption);
        edCountry->setText("RU");
        edCountry->setEnabled(false);
        cbOrganization->setObjectName("cbOrganization");
        cbOrganization->setEditable(true);
        if (limitsLengths_)
            cbOrganization->lineEdit()->setMaxLength(kLongName);
        edCommonName->setEnabled(false);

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
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(group);
        ui::rememberPlacement(form, "TfReqCert", ui::Placement::Position);
    }

    [[nodiscard]] RequestFields fields() const
    {
        return {
            edCountry->text(),          edStateOrProvince->text(), edLocality->text(),   cbOrganization->currentText(),
            edOrganizationUnit->text(), edTitle->text(),           edCommonName->text(), edEMail->text()};
    }

    void fill(const RequestFields& fields)
    {
        edCountry->setText(fields.country);
        edStateOrProvince->setText(fields.stateOrProvince);
        edLocality->setText(fields.locality);
        cbOrganization->addItem(fields.organization);
        edOrganizationUnit->setText(fields.organizationalUnit);
        edTitle->setText(fields.title);
        edCommonName->setText(fields.commonName);
        edEMail->setText(fields.email);
        for (QLineEdit* edit : {edCountry, edStateOrProvince, edLocality, edOrganizationUnit, edTitle, edCommonName,
                                edEMail, cbOrganization->lineEdit()})
            edit->setReadOnly(true);
    }

    QDialog form{ui::dialogParent()};
    QVBoxLayout* layout = new QVBoxLayout(&form);
    QLineEdit* edCountry = edit(2, "edCountry");
    QLineEdit* edStateOrProvince = edit(kLongRegion, "edStateOrProvince");
    QLineEdit* edLocality = edit(kLongRegion, "edLocality");
    QComboBox* cbOrganization = new QComboBox;
    QLineEdit* edOrganizationUnit = edit(kLongName, "edOrganizationUnit");
    QLineEdit* edTitle = edit(kLongName, "edTitle");
    QLineEdit* edCommonName = edit(kLongName, "edCommonName");
    QLineEdit* edEMail = edit(kLongEmail, "edEMail");

private:
    QLineEdit* edit(int limit, const char* name) const
    {
        auto* field = new QLineEdit;
        field->setObjectName(name);
        if (limitsLengths_)
            field->setMaxLength(limit);
        field->setMinimumWidth(field->fontMetrics().averageCharWidth() * kFieldColumns);
        return field;
    }
};

}  // namespace

std::optional<RequestFields> runRequestForm(const QString& commonName, const QStringList& organizations,
                                            const RequestFormRules& rules)
{
    RequestForm request(rules.caption, rules.limitsLengths);
    request.cbOrganization->addItems(organizations);
    request.edCommonName->setText(commonName);

    const ui::ConfirmButtons buttons = ui::confirmButtons(request.form, "Создать", [&] {
        if (rules.requiresFields) {
            for (QLineEdit* required : {request.edStateOrProvince, request.edLocality, request.edOrganizationUnit,
                                        request.edTitle, request.edEMail}) {
                if (required->text().trimmed().isEmpty()) {
                    wxf::wxfWinErrorMessage("Поле должно быть заполнено"_win);
                    required->setFocus();
                    return;
                }
            }
        }
        request.form.accept();
    });
    buttons.confirm->setDefault(true);
    buttons.cancel->setAutoDefault(false);
    request.layout->addWidget(buttons.box);
    if (request.form.exec() != QDialog::Accepted)
        return std::nullopt;
    return request.fields();
}

void showRequestForm(const RequestFields& fields, const QString& caption)
{
    RequestForm request(caption, false);
    request.fill(fields);
    // "Создать" becomes "Печать", which does nothing here and so is not shown.
    const ui::ConfirmButtons buttons = ui::confirmButtons(request.form, "Печать", [] {});
    buttons.confirm->hide();
    buttons.cancel->setText("Выход");
    buttons.cancel->setDefault(true);
    request.layout->addWidget(buttons.box);
    request.form.exec();
}

}  // namespace providers
