/*
 * Maps each step of the wizard to a function that builds its page on demand. Pages that need only
 * the data module share makePage, the introduction takes the mode as well, and the printing page
 * gets a printing function instead of the module.
 */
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
        {kIntroductionStep,
         [](Tdm& module, WizardMode mode) { return std::make_unique<TfrIntroduction>(module, mode); }},
        {kDetailsStep, makePage<TfrStep2>},
        {kAccountsStep, makePage<TfrStep3>},
        {kSummaryStep, makePage<TfrStep6>},
        {kKeysStep, makePage<TfrStep7>},
        {kSendingStep, makePage<TfrStep8>},
        {kPrintingStep,
         [](Tdm& module, WizardMode) {
             // The module is captured by reference and used at each press of the print button, so
             // it has to outlive the page.
             return std::make_unique<TfrStep9>([&module](int copies) { printRequestForms(module, copies); });
         }},
        {kChoiceStep, makePage<TfrFrame10>},
    };
}

}  // namespace enrolwizard
