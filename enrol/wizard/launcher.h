#pragma once

// The run of one wizard over the main window: its data module and window live exactly as long as the call.

#include "enrol/wizard/wizard_window.h"

namespace enrolwizard {

/// 1 when the wizard ended with Done, else 0. The preparation queue is redrawn afterwards in every case but a
/// missing main window.
int runWizard(int mode, const StepPages& pages);

}  // namespace enrolwizard
