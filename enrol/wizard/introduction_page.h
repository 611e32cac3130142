#pragma once

// Step 1: the introduction of each wizard, which is all help. Forward decides which organisation the request is for:
// the only one configured, or a choice among several; the wizard of a new organisation starts from an empty one.

#include "enrol/wizard/page.h"

namespace enrolwizard {

class Tdm;

class TfrIntroduction final : public TfrParent {
public:
    TfrIntroduction(Tdm& module, WizardMode mode);

    Outcome forwardStep() override;
    [[nodiscard]] QString helpPage() const override;

private:
    Tdm& module_;
};

}  // namespace enrolwizard
