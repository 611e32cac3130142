#pragma once

#include "shell/startup/command_line.h"
#include "shell/startup/exit_code.h"

namespace shell {

/// Does the job of a start mode that has no main window, for the person who is logged in.
[[nodiscard]] ExitCode runUnattended(const StartJob& job);

}  // namespace shell
