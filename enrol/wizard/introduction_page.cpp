#include "enrol/wizard/introduction_page.h"

#include "enrol/wizard/data_module.h"
#include "enrol/wizard/help_pages.h"

namespace enrolwizard {
namespace {

constexpr int kToDetails = 1;
constexpr int kToSummary = 5;

}  // namespace

TfrIntroduction::TfrIntroduction(WizardMode mode)
{
    constexpr const char* kNames[] = {"TfrStep11_1", "TfrStep12_1", "TfrStep14_1", "TfrStep15_1"};
    setObjectName(kNames[static_cast<int>(mode)]);
    hideStatusLineWhileEmpty();
}

int TfrIntroduction::forwardStep()
{
    if (mode() == WizardMode::NewOrganisation)
        return TfrParent::forwardStep();
    Tdm& module = *dm();
    const int configured = module.countSettingsOrganisations();
    if (configured == 0) {
        setStatus("Нет ни одной организации !");
        return 0;
    }
    setStatus({});
    if (!module.loadSettingsOrganisations())
        return 0;
    if (configured != 1)
        return kToChoice;
    module.takeChosenOrganisation();
    return mode() == WizardMode::NewKeys ? kToDetails : kToSummary;
}

QString TfrIntroduction::helpPage() const
{
    return helpPageName(PageKind::Introduction, mode());
}

}  // namespace enrolwizard
