#pragma once

#include "kernel/data/values/var_list.h"
#include "kernel/script/runtime/program.h"

#include <cstdio>

namespace fuzz {

/// Starts the program, calls each of its functions and closes it, all within a limit of steps.
inline void runEverything(core::ProgramImage image)
{
    constexpr int kStepLimit = 3000;

    // Run-time errors are printed, and most inputs have one.
    [[maybe_unused]] static const auto* const silenced = std::freopen("/dev/null", "w", stdout);

    core::QOL_Program program(std::move(image), kStepLimit);
    for (const core::v_def& entry : program.image().names.entries()) {
        core::VarList arguments;
        arguments.add(core::Money(10004));
        arguments.add(5);
        arguments.add("text");
        core::DField result(core::FT_STRING);
        program.runFunction(entry.name, &result, &arguments);
    }
}

}  // namespace fuzz
