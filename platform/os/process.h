#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

/// No shell is involved: each argument reaches the program as it stands.
struct Command {
    /// A stored path. A bare name, with or without ".exe", is sought in programFolder() and then on the PATH.
    std::string program;

    /// UTF-8, as programs expect: use toUtf8() for a text and resolvePath() for a path.
    std::vector<std::string> arguments;

    /// A stored path; empty for the current folder.
    std::string workFolder;
};

struct ProcessResult {
    int exitCode = 0;    ///< 128 plus the signal's number when one ended the program.
    std::string output;  ///< Standard output and standard error together.
};

/// Runs a program to its end, with no input. Nothing when it cannot be started; lastError() says why.
[[nodiscard]] std::optional<ProcessResult> runProcess(const Command& command);

/// Starts a program that lives on by itself.
[[nodiscard]] bool startProcess(const Command& command);

/// For the places whose very job is to run a command line (cp866) that the administrator wrote.
[[nodiscard]] Command shellCommand(std::string_view commandLine);

}  // namespace platform
