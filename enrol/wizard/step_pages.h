#pragma once

// Which page each step of the wizard shows.

#include "enrol/wizard/wizard_road.h"

#include <functional>
#include <map>
#include <memory>

namespace enrolwizard {

class Tdm;

/// A page over the run's data module, which outlives it.
using PageFactory = std::function<std::unique_ptr<TfrParent>(Tdm& module, WizardMode mode)>;

/// The page of each step.
using StepPages = std::map<Step, PageFactory>;

template <class Page>
std::unique_ptr<TfrParent> makePage(Tdm& module, WizardMode /*mode*/)
{
    return std::make_unique<Page>(module);
}

/// The pages of the wizard.
[[nodiscard]] StepPages wizardPages();

}  // namespace enrolwizard
