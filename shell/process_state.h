#pragma once

#include "kernel/data/taskfile/simple_task.h"

#include <optional>
#include <string>

namespace contracts {
class StdControlTable;
}

namespace shell {

class TForm1;

/// All that the exported services share.
struct ProcessState {
    /// docdesk's grids. The program does not get as far as any window without them.
    contracts::StdControlTable* controls = nullptr;

    /// Null in the unattended start modes.
    TForm1* mainWindow = nullptr;

    /// The user folder for which the program starts again when it ends.
    std::optional<std::string> relogin;

    std::string userMenu;
    core::SimpleTask localConfig;
};

inline ProcessState& processState()
{
    static ProcessState state;
    return state;
}

}  // namespace shell
