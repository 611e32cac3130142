#pragma once

#include <string_view>

namespace shell {

enum class ExitCode {
    Ok = 0,
    Failed = 1,
    AlreadyRunning = 2,
    WrongDataVersion = 3,
    LoginFailed = 4,
    Forbidden = 5,
    ExchangeFailed = 6,
    NoInstallation = 7,
};

/// Writes to the standard error, for whoever runs the program from a script.
void report(std::string_view text);

/// Reports why, and returns the code.
ExitCode fail(ExitCode code, std::string_view reason);

}  // namespace shell
