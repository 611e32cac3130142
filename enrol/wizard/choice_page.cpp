#include "enrol/wizard/choice_page.h"

#include "enrol/shared/rows_model.h"
#include "enrol/wizard/data_module.h"
#include "platform/ui/text.h"

#include <QTableView>

namespace enrolwizard {

TfrFrame10::TfrFrame10(Tdm& module) : module_(module)
{
    setObjectName("TfrFrame10");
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

Outcome TfrFrame10::forwardStep()
{
    module_.takeChosenOrganisation();
    return Outcome::Next;
}

Outcome TfrFrame10::onShow()
{
    module_.filterAccountsOfConfigured(true);
    return Outcome::Stay;
}

void TfrFrame10::onHide()
{
    module_.filterAccountsOfConfigured(false);
}

void TfrFrame10::focusFirst()
{
    organisations_->setFocus();
}

}  // namespace enrolwizard
