#include "crypto/providers/shared/dialogs/request_form.h"

#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"
#include "view/messages.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace providers {
namespace {

constexpr int kWidthInCharacters = 48;

QLineEdit* field(QFormLayout& form, const char* name, const QString& label, const WinText& text, int limit)
{
    auto* edit = new QLineEdit(ui::toQString(text));
    edit->setObjectName(name);
    if (limit > 0)
        edit->setMaxLength(limit);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kWidthInCharacters);
    form.addRow(label, edit);
    return edit;
}

/// TfReqCert without its buttons, which differ between making a request and showing one.
struct RequestForm {
    RequestForm(const QString& caption, const contracts::NameFields& start, const std::vector<WinText>& organizations)
    {
        dialog.setObjectName("TfReqCert");
        dialog.setWindowTitle(caption);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        auto* group = new QGroupBox("Параметры ");
        auto* form = new QFormLayout(group);

        country = field(*form, "edCountry", "Страна", "RU"_win, 0);
        country->setEnabled(false);
        state = field(*form, "edStateOrProvince", "Район (Область)", start.stateOrProvince, 128);
        locality = field(*form, "edLocality", "Город", start.locality, 128);
        organization->setObjectName("cbOrganization");
        organization->setEditable(true);
        organization->lineEdit()->setMaxLength(64);
        for (const WinText& name : organizations)
            organization->addItem(ui::toQString(name));
        if (organizations.empty())
            organization->setEditText(ui::toQString(start.organization));
        form->addRow("Организация", organization);
        unit = field(*form, "edOrganizationUnit", "Подразделение", start.organizationalUnit, 64);
        title = field(*form, "edTitle", "Должность", start.title, 64);
        commonName = field(*form, "edCommonName", "Полное имя", start.commonName, 64);
        commonName->setEnabled(false);
        email = field(*form, "edEMail", "E-mail", start.email, 40);
        layout->addWidget(group);
        layout->addWidget(buttons);
        ui::rememberPlacement(dialog, "TfReqCert", ui::Placement::Position);
    }

    QDialog dialog{ui::dialogParent()};
    QVBoxLayout* layout = new QVBoxLayout(&dialog);
    QDialogButtonBox* buttons = new QDialogButtonBox;
    QLineEdit* country;
    QLineEdit* state;
    QLineEdit* locality;
    QComboBox* organization = new QComboBox;
    QLineEdit* unit;
    QLineEdit* title;
    QLineEdit* commonName;
    QLineEdit* email;
};

}  // namespace

std::optional<contracts::NameFields> askRequestFields(const contracts::NameFields& start,
                                                      const std::vector<WinText>& organizations)
{
    RequestForm request("Генерация запроса на сертификат", start, organizations);
    QDialog& dialog = request.dialog;
    auto* create = request.buttons->addButton("Создать", QDialogButtonBox::AcceptRole);
    create->setDefault(true);
    request.buttons->addButton("Отменить", QDialogButtonBox::RejectRole);
    QObject::connect(request.buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(request.buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        for (QLineEdit* required : {request.state, request.locality, request.unit, request.title, request.email}) {
            if (required->text().trimmed().isEmpty()) {
                wxf::wxfWinErrorMessage("Поле должно быть заполнено"_win);
                return required->setFocus();
            }
        }
        dialog.accept();
    });

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return contracts::NameFields{ui::toWin(request.country->text()),    ui::toWin(request.state->text()),
                                 ui::toWin(request.locality->text()),   ui::toWin(request.organization->currentText()),
                                 ui::toWin(request.unit->text()),       ui::toWin(request.title->text()),
                                 ui::toWin(request.commonName->text()), ui::toWin(request.email->text())};
}

void showRequestFields(const contracts::NameFields& fields, const QString& caption)
{
    RequestForm request(caption, fields, {fields.organization});
    request.country->setText(ui::toQString(fields.country));
    for (QLineEdit* edit : {request.country, request.state, request.locality, request.organization->lineEdit(),
                            request.unit, request.title, request.commonName, request.email})
        edit->setReadOnly(true);
    // Nothing is made here, so the form has no "Создать".
    auto* exit = request.buttons->addButton("Выход", QDialogButtonBox::RejectRole);
    exit->setDefault(true);
    QObject::connect(request.buttons, &QDialogButtonBox::rejected, &request.dialog, &QDialog::reject);
    request.dialog.exec();
}

}  // namespace providers
