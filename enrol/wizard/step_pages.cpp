#include "enrol/wizard/step_pages.h"

namespace enrolwizard {

StepPages wizardPages()
{
    return {};
}

}  // namespace enrolwizard
