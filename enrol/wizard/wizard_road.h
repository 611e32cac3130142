#pragma once

// The wizard's road: from each page, in each wizard, where each outcome of the page leads. The pages say what
// happened; only this table knows which page comes next, so a page added to the wizard is added here too.

#include "enrol/wizard/page.h"

#include <optional>

namespace enrolwizard {

/// The steps of the wizard, by the numbers that its help and its users know them by. Steps 4 and 5 have no page.
enum Step : int {
    kIntroductionStep = 1,
    kDetailsStep = 2,
    kAccountsStep = 3,
    kSummaryStep = 6,
    kKeysStep = 7,
    kSendingStep = 8,
    kPrintingStep = 9,  ///< the last: Forward there is Done
    kChoiceStep = 10,
};

/// Where the outcome leads from the step in the mode: Stay to the same step, shown again; nothing where the wizard
/// has no way, as Back on the introduction and on the printing step.
[[nodiscard]] std::optional<Step> nextStep(Step from, WizardMode mode, Outcome outcome);

}  // namespace enrolwizard
