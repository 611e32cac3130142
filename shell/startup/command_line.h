#pragma once

#include "shell/login/credentials.h"

#include <optional>
#include <span>

namespace shell {

/// Any other number logs in and does nothing.
enum class StartMode { Interactive = 0, OpenViews = 1, PrintView = 2, PrintBatch = 3, Session = 4 };

/// The token "~mode,type,file,a,b".
struct StartJob {
    StartMode mode = StartMode::Interactive;
    int type = 0;
    std::string file;  ///< A task file; for a session, the profile.
    std::string keyName;
    std::string keyPassword;
};

inline constexpr char kDefaultProfile[] = "DEFAULT";

struct StartOptions {
    std::string installation;  ///< The folder that holds DATA; empty for the current one.
    std::optional<std::string> profile;
    Credentials person;
    StartJob job;
};

/// Reads the arguments that follow the program's name (docs/formats/command-line.md), and wipes those that hold a
/// password so that the process list no longer shows them.
[[nodiscard]] StartOptions takeCommandLine(std::span<char* const> arguments);

}  // namespace shell
