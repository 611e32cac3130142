#pragma once

// Byte code in readable form, an instruction a line.

#include "kernel/script/runtime/program_file.h"

namespace core {

[[nodiscard]] std::string listInitialisation(const ProgramImage& image);

/// Every function, under a heading that names this one.
[[nodiscard]] std::string listFunctions(const ProgramImage& image, const v_def& entry);

}  // namespace core
