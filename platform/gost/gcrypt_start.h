#pragma once

// libgcrypt serves every part of the program that needs a cipher, a digest or a key derivation, and is started here
// only: its secure memory off (the keys it guards live in our own buffers), and its initialisation finished, so that
// the library is in the same state whichever part of the program comes first.

namespace platform::gost {

/// Initialises libgcrypt once per process, unless another part of the program already has.
void startGcrypt();

}  // namespace platform::gost
