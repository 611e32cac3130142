#pragma once

// A new organisation's settings, as the bank sent them, become the user's zbr.ini. DATA\enrolreply.ini says which of
// the user's own sections survive the change and which signature of the bank's file must not
// (docs/formats/registration-answers.md).

#include "kernel/data/taskfile/simple_task.h"

#include <string_view>

namespace enrolreply {

/// The bank's settings with the user's sections carried over as the rules say.
[[nodiscard]] core::SimpleTask mergedSettings(core::SimpleTask bankSettings, const core::SimpleTask& userSettings,
                                              const core::SimpleTask& rules);

/// Replaces the user's settings, on the disk and in memory, at once. True when done.
bool applyNewOrganisation(std::string_view bankSettingsFile);

}  // namespace enrolreply
