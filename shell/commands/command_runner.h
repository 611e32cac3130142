#pragma once

#include "contracts/commands.h"

namespace shell {

/// Runs one command of a menu file (docs/formats/menus-and-modules.md). True when there was nothing to do or an
/// exported function was called.
bool runCommand(const contracts::MenuCommand& command);

/// Sends "code" or "code,text" to the selected entry.
void raiseEvent(std::string_view description);

}  // namespace shell
