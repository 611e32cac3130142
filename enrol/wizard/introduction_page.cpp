#include "enrol/wizard/introduction_page.h"

#include "enrol/wizard/data_module.h"
#include "enrol/wizard/help_pages.h"

namespace enrolwizard {

TfrIntroduction::TfrIntroduction(Tdm& module, WizardMode mode) : module_(module)
{
    constexpr const char* kNames[] = {"TfrStep11_1", "TfrStep12_1", "TfrStep14_1", "TfrStep15_1"};
    setObjectName(kNames[static_cast<int>(mode)]);
    hideStatusLineWhileEmpty();
}

Outcome TfrIntroduction::forwardStep()
{
    if (mode() == WizardMode::NewOrganisation)
        return TfrParent::forwardStep();
    const int configured = module_.countSettingsOrganisations();
    if (configured == 0) {
        setStatus("Нет ни одной организации !");
        return Outcome::Stay;
    }
    setStatus({});
    if (!module_.loadSettingsOrganisations())
        return Outcome::Stay;
    if (configured != 1)
        return Outcome::ToChoice;
    module_.takeChosenOrganisation();
    return Outcome::Next;
}

QString TfrIntroduction::helpPage() const
{
    return helpPageName(PageKind::Introduction, mode());
}

}  // namespace enrolwizard
