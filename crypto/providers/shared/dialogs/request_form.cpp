/*
 * One form both asks for the fields of a request and shows those of a finished one. runForm()
 * builds the rows, runs the dialog and turns the edits back into NameFields; its viewOnly flag
 * switches off editing and leaves out the accept button. askRequestFields() passes the caller's
 * rules on, while showRequestFields() uses the defaults and has no result to hand back. The checks
 * sit in the accept handler, so they run only when a request is being made.
 */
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

// Sets the minimum width of the edits only; how much may be typed depends on the limit given to
// field().
constexpr int kWidthInCharacters = 48;

QLineEdit* field(QFormLayout& form, const char* name, const QString& label, const WinText& text, int limit)
{
    // A limit of 0 leaves the length to the certificate layer, which refuses what a certificate cannot hold.
    auto* edit = new QLineEdit(ui::toQString(text));
    edit->setObjectName(name);
    // The text is already in the edit here, so a starting value longer than the limit is cut to
    // it: with a limit of 64, only the first 64 characters remain.
    if (limit > 0)
        edit->setMaxLength(limit);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * kWidthInCharacters);
    form.addRow(label, edit);
    return edit;
}

}  // namespace

namespace {

std::optional<contracts::NameFields> runForm(const contracts::NameFields& start,
                                             const std::vector<WinText>& organizations, bool viewOnly,
                                             const RequestFormRules& rules = {})
{
    // The dialog is on the stack and takes ownership of the widgets through the layouts, so they
    // all go when the function returns.
    QDialog dialog(ui::dialogParent());
    dialog.setObjectName("TfReqCert");
    dialog.setWindowTitle(rules.caption);
    auto* layout = new QVBoxLayout(&dialog);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    auto* group = new QGroupBox("Параметры ");
    auto* form = new QFormLayout(group);

    // A new request starts with RU whatever start.country holds; only the view shows the country
    // passed in. The edit is disabled, yet its text is still read for the result.
    QLineEdit* country = field(*form, "edCountry", "Страна", viewOnly ? start.country : "RU"_win, 0);
    country->setEnabled(false);
    // Without limitsLengths each length becomes 0, which field() takes as no limit.
    const auto limit = [&](int length) { return rules.limitsLengths ? length : 0; };
    QLineEdit* state = field(*form, "edStateOrProvince", "Район (Область)", start.stateOrProvince, limit(128));
    QLineEdit* locality = field(*form, "edLocality", "Город", start.locality, limit(128));
    auto* organization = new QComboBox;
    organization->setObjectName("cbOrganization");
    organization->setEditable(true);
    if (rules.limitsLengths)
        organization->lineEdit()->setMaxLength(64);
    for (const WinText& name : organizations)
        organization->addItem(ui::toQString(name));
    // With a list, its first entry is the proposal and start.organization is not used; without
    // one, the starting value is put in as if typed.
    if (organizations.empty())
        organization->setEditText(ui::toQString(start.organization));
    form->addRow("Организация", organization);
    QLineEdit* unit = field(*form, "edOrganizationUnit", "Подразделение", start.organizationalUnit, limit(64));
    QLineEdit* title = field(*form, "edTitle", "Должность", start.title, limit(64));
    QLineEdit* commonName = field(*form, "edCommonName", "Полное имя", start.commonName, limit(64));
    // The user cannot change the common name, but it is returned with the other fields.
    commonName->setEnabled(false);
    QLineEdit* email = field(*form, "edEMail", "E-mail", start.email, limit(40));
    layout->addWidget(group);
    if (viewOnly) {
        dialog.setWindowTitle("Параметры запроса");
        // The combo box is filled anew with the request's own organisation as its single, and
        // therefore current, entry.
        organization->clear();
        organization->addItem(ui::toQString(start.organization));
        organization->setEnabled(false);
        // The search is recursive and also finds the line edit inside the combo box.
        for (QLineEdit* edit : group->findChildren<QLineEdit*>())
            edit->setReadOnly(true);
    }

    auto* buttons = new QDialogButtonBox;
    // Without this button the view can only be rejected, so the check below never runs for it.
    if (!viewOnly)
        buttons->addButton("Создать", QDialogButtonBox::AcceptRole)->setDefault(true);
    buttons->addButton(viewOnly ? "Выход" : "Отменить", QDialogButtonBox::RejectRole);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    // Capturing by reference is sound because the handler can run only during exec(), while the
    // locals still exist.
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, [&] {
        // The edits are tested in the order of the form, so the message and the focus concern the
        // first blank one. Spaces alone count as blank.
        for (QLineEdit* required : {state, locality, unit, title, email}) {
            if (rules.requiresFields && required->text().trimmed().isEmpty()) {
                wxf::wxfWinErrorMessage("Поле должно быть заполнено"_win);
                return required->setFocus();
            }
        }
        dialog.accept();
    });
    layout->addWidget(buttons);
    ui::rememberPlacement(dialog, "TfReqCert", ui::Placement::Position);

    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // The members are filled by position, so this order must match the declaration of NameFields;
    // a swap between two texts would still compile.
    return contracts::NameFields{ui::toWin(country->text()),    ui::toWin(state->text()),
                                 ui::toWin(locality->text()),   ui::toWin(organization->currentText()),
                                 ui::toWin(unit->text()),       ui::toWin(title->text()),
                                 ui::toWin(commonName->text()), ui::toWin(email->text())};
}

}  // namespace

std::optional<contracts::NameFields> askRequestFields(const contracts::NameFields& start,
                                                      const std::vector<WinText>& organizations,
                                                      const RequestFormRules& rules)
{
    return runForm(start, organizations, false, rules);
}

void showRequestFields(const contracts::NameFields& fields)
{
    // The view has no way to be accepted, so the result is empty and nothing is lost by ignoring
    // it.
    std::ignore = runForm(fields, {}, true);
}

}  // namespace providers
