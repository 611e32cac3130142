#include "enrol/wizard/choice_page.h"

#include "enrol/shared/rows_model.h"
#include "enrol/wizard/data_module.h"
#include "enrol/wizard/introduction_page.h"
#include "platform/ui/text.h"

#include <QTableView>

namespace enrolwizard {
namespace {

constexpr int kBackToDetails = -8;
constexpr int kBackToSummary = -4;

}  // namespace

TfrFrame10::TfrFrame10()
{
    setObjectName("TfrFrame10");
    Tdm& module = *dm();
    organisations_ = addGroupedGrid("Доступные организации", 2);
    accounts_ = addGroupedGrid("Счета организаций", 1);
    organisationsModel_ = enrol::rowsModel<ConfiguredOrganisation>(
        module.mdTO, {{"ИНН", [](const ConfiguredOrganisation& row) { return ui::toQString(row.inn); }},
                      {"Наименование", [](const ConfiguredOrganisation& row) { return ui::toQString(row.name); }}});
    accountsModel_ = enrol::rowsModel<ConfiguredAccount>(
        module.mdTA, {{"Счет", [](const ConfiguredAccount& row) { return ui::toQString(row.acc); }}});
    enrol::showRows(*organisations_, *organisationsModel_);
    enrol::showRows(*accounts_, *accountsModel_);
}

TfrFrame10::~TfrFrame10() = default;

int TfrFrame10::forwardStep()
{
    dm()->takeChosenOrganisation();
    return mode() == WizardMode::NewKeys ? kBackToDetails : kBackToSummary;
}

int TfrFrame10::backStep()
{
    return -kToChoice;
}

int TfrFrame10::onShow()
{
    dm()->filterAccountsOfConfigured(true);
    return 0;
}

void TfrFrame10::onHide()
{
    dm()->filterAccountsOfConfigured(false);
}

void TfrFrame10::focusFirst()
{
    organisations_->setFocus();
}

}  // namespace enrolwizard
