#pragma once

// Step 1: the introduction of each wizard, which is all help. Forward decides which organisation the request is for:
// the only one configured, or a choice among several; the wizard of a new organisation starts from an empty one.

#include "enrol/wizard/page.h"

namespace enrolwizard {

/// Steps from the introduction to the choice among the configured organisations.
inline constexpr int kToChoice = 9;

class TfrIntroduction final : public TfrParent {
public:
    explicit TfrIntroduction(WizardMode mode);

    int forwardStep() override;
    [[nodiscard]] QString helpPage() const override;
};

}  // namespace enrolwizard
