/*
 * Loads a script module, runs its main with the caller's arguments and returns the result as an
 * integer; a failed load and a failed run both surface as ImportError.
 */
#include "modules/intakedesk/scripts.h"

#include "account/user.h"
#include "kernel/script/script_engine.h"
#include "modules/intakedesk/import_error.h"

namespace intakedesk {

int runScript(std::string_view module, core::VarList& arguments)
{
    const core::ProgramHandle program = core::_loadProgram(account::remakePath(module));
    if (!program)
        throw ImportError{unloadedModule(module)};
    core::DField result(core::FT_SHORT);
    if (!core::_runProgram(program.get(), "main", &result, &arguments))
        throw ImportError{formatText("%s: %s", module, core::_getRunError(program.get()))};
    return result.asInt();
}

}  // namespace intakedesk
