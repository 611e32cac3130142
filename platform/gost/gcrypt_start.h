#pragma once

namespace platform::gost {

/// Initialises libgcrypt once per process, unless another part of the program already has.
void startGcrypt();

}  // namespace platform::gost
