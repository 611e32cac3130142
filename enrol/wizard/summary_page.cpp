#include "enrol/wizard/summary_page.h"

#include "enrol/shared/rows_model.h"
#include "enrol/wizard/data_module.h"
#include "platform/ui/text.h"

#include <QHeaderView>
#include <QTableView>

namespace enrolwizard {
namespace {

// The wizards that take a configured organisation as it is come here from the introduction.
constexpr int kBackToIntroduction = -5;

}  // namespace

TfrStep6::TfrStep6()
{
    setObjectName("TfrStep6");
    Tdm& module = *dm();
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

int TfrStep6::backStep()
{
    const bool tookConfigured = mode() == WizardMode::CertificateRequest || mode() == WizardMode::ScheduledKeyChange;
    return tookConfigured ? kBackToIntroduction : -1;
}

int TfrStep6::onShow()
{
    Tdm& module = *dm();
    module.filterAccountsOfOrganisation(true);
    module.buildSummary();
    module.mdAll.first();
    return 0;
}

void TfrStep6::onHide()
{
    dm()->filterAccountsOfOrganisation(false);
}

void TfrStep6::focusFirst()
{
    details_->setFocus();
}

}  // namespace enrolwizard
