#pragma once

// One predictable sequence per process, for one thread. Touch-memory devices are scrambled with it, so its constants
// are fixed. It is not for secrets.

#include <cstdint>

namespace core {

void zbr_srand(std::uint16_t seed);

/// The next number, 0 to 32767.
int zbr_rand();

/// The next number scaled to 0 to limit - 1.
int zbr_random(std::int16_t limit);

}  // namespace core
