#pragma once

#include "kernel/data/values/var_list.h"

namespace intakedesk {

/// Loads a script of the installation afresh and gives the result of its main. Throws ImportError.
[[nodiscard]] int runScript(std::string_view module, core::VarList& arguments);

}  // namespace intakedesk
