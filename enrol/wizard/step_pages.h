#pragma once

// Which page each step of the wizard shows.

#include "enrol/wizard/page.h"

#include <functional>
#include <map>
#include <memory>

namespace enrolwizard {

/// The first and the last step; the choice among the configured organisations comes last, as the pages jump to it.
inline constexpr int kFirstStep = 1;
inline constexpr int kLastStep = 10;
inline constexpr int kSendingStep = 8;
inline constexpr int kPrintingStep = 9;

using PageFactory = std::function<std::unique_ptr<TfrParent>(WizardMode mode)>;

/// The page of each step. A step without one is passed over in the direction of travel.
using StepPages = std::map<int, PageFactory>;

template <class Page>
std::unique_ptr<TfrParent> makePage(WizardMode /*mode*/)
{
    return std::make_unique<Page>();
}

/// The pages of the wizard.
[[nodiscard]] StepPages wizardPages();

}  // namespace enrolwizard
