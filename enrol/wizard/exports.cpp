#include "contracts/registration_wizard.h"
#include "crypto/providers/shared/module_entry.h"
#include "enrol/wizard/launcher.h"

EXPORTED int runWizard(int mode)
{
    return providers::enterModule([mode] {
        if (mode < 0 || mode > static_cast<int>(enrolwizard::WizardMode::ScheduledKeyChange))
            return 0;
        return enrolwizard::runWizard(mode, enrolwizard::wizardPages());
    });
}
CHECK_EXPORT(contracts::kRunWizard, runWizard);

EXPORTED void _START(std::string_view /*caption*/, std::string_view /*parameter*/)
{
    runWizard(static_cast<int>(enrolwizard::WizardMode::NewKeys));
}
CHECK_EXPORT(contracts::kStartNewKeys, _START);

EXPORTED void _START_1(std::string_view /*caption*/, std::string_view /*parameter*/)
{
    runWizard(static_cast<int>(enrolwizard::WizardMode::CertificateRequest));
}
CHECK_EXPORT(contracts::kStartCertificateRequest, _START_1);

EXPORTED void _START_2(std::string_view /*caption*/, std::string_view /*parameter*/)
{
    runWizard(static_cast<int>(enrolwizard::WizardMode::NewOrganisation));
}
CHECK_EXPORT(contracts::kStartNewOrganisation, _START_2);

EXPORTED void _START_3(std::string_view /*caption*/, std::string_view /*parameter*/)
{
    runWizard(static_cast<int>(enrolwizard::WizardMode::ScheduledKeyChange));
}
CHECK_EXPORT(contracts::kStartScheduledKeyChange, _START_3);
