#pragma once

#include "shell/startup/command_line.h"
#include "shell/startup/exit_code.h"

namespace shell {

struct Outcome {
    ExitCode code = ExitCode::Ok;

    /// How the program is to start again, after a relogin.
    std::optional<StartOptions> restart;
};

/// One run, from the guard to the closing of the bases, in a process that has its QApplication.
[[nodiscard]] Outcome runProgram(const StartOptions& options);

/// The whole process: the command line, the application object, one run, and the restart.
int programMain(int argc, char** argv);

/// Where the engine's messages go: boxes, or the standard error for a run that nobody watches.
enum class Messages { Boxes, Console };

/// Gives the engine its messages and the form player, and binds the document lists. False, with the reason in
/// getDLLError(), when there are none.
[[nodiscard]] bool bindLibraries(Messages messages = Messages::Boxes);

/// Closes the user's files and the bases.
void closeData();

}  // namespace shell
