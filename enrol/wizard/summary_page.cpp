/*
 * Shows the collected details and the accounts in two grids that read the module's own tables.
 * Entering the page narrows the accounts and builds the detail rows anew; leaving it lifts the
 * filter, which lives in the module and not in the page.
 */
#include "enrol/wizard/summary_page.h"

#include "enrol/shared/rows_model.h"
#include "enrol/wizard/data_module.h"
#include "platform/ui/text.h"

#include <QHeaderView>
#include <QTableView>

namespace enrolwizard {

TfrStep6::TfrStep6(Tdm& module) : module_(module)
{
    setObjectName("TfrStep6");
    details_ = addGroupedGrid("Все реквизиты", 3);
    accounts_ = addGroupedGrid("Счет(а)", 1);
    detailsModel_ = enrol::rowsModel<SummaryLine>(
        module.mdAll, {{"Описание ", [](const SummaryLine& row) { return ui::toQString(row.name); }},
                       {"Значение", [](const SummaryLine& row) { return ui::toQString(row.value); }}});
    accountsModel_ = enrol::rowsModel<Account>(
        module.mdAcc, {{"Счет", [](const Account& row) { return ui::toQString(row.account); }}});
    enrol::showRows(*details_, *detailsModel_);
    enrol::showRows(*accounts_, *accountsModel_);
    details_->horizontalHeader()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

TfrStep6::~TfrStep6() = default;

Outcome TfrStep6::onShow()
{
    module_.filterAccountsOfOrganisation(true);
    // Built anew on each show, so a detail changed on an earlier page appears here after going
    // back and forward.
    module_.buildSummary();
    module_.mdAll.first();
    return Outcome::Stay;
}

void TfrStep6::onHide()
{
    module_.filterAccountsOfOrganisation(false);
}

void TfrStep6::focusFirst()
{
    details_->setFocus();
}

}  // namespace enrolwizard
