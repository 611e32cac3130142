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
};

/// Says why on the standard error, for whoever runs the program from a script, and returns the code.
ExitCode fail(ExitCode code, std::string_view reason);

}  // namespace shell
