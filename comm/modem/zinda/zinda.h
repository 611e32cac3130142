#pragma once

// Zinda, the language of login scripts; see docs/formats/zinda.md.

#include "comm/modem/line_driver.h"

namespace zinda {

/// What the session does after a script: go on to the exchange, or dial the next number.
enum ScriptResult : int { kGoOn = 0, kFailed = 1, kCannotRun = -3, kLineLost = -4 };

/// Compiles and runs the script file against the open line. The login and password are its variables.
[[nodiscard]] int runScript(dialink::LineDriver& line, std::string_view file, std::string_view login,
                            std::string_view password);

}  // namespace zinda
