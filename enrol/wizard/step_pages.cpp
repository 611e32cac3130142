#include "enrol/wizard/step_pages.h"

#include "enrol/wizard/accounts_page.h"
#include "enrol/wizard/choice_page.h"
#include "enrol/wizard/introduction_page.h"
#include "enrol/wizard/keys_page.h"
#include "enrol/wizard/organisation_page.h"
#include "enrol/wizard/request_forms.h"
#include "enrol/wizard/sending_pages.h"
#include "enrol/wizard/summary_page.h"

namespace enrolwizard {

StepPages wizardPages()
{
    return {
        {1, [](WizardMode mode) { return std::make_unique<TfrIntroduction>(mode); }},
        {2, makePage<TfrStep2>},
        {3, makePage<TfrStep3>},
        {6, makePage<TfrStep6>},
        {7, makePage<TfrStep7>},
        {kSendingStep, makePage<TfrStep8>},
        {kPrintingStep, [](WizardMode) { return std::make_unique<TfrStep9>(printRequestForms); }},
        {kLastStep, makePage<TfrFrame10>},
    };
}

}  // namespace enrolwizard
