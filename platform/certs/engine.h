#pragma once

#include "platform/certs/code.h"

namespace platform::certs {

/// Loads the GOST engine once per process and makes it the default for its algorithms; every other function
/// calls it first. EngineMissing, every time, when it cannot be loaded: nothing falls back to other algorithms.
[[nodiscard]] Code startEngine();

}  // namespace platform::certs
