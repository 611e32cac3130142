/*
 * Forwards to platform::fillRandom, viewing the buffer as std::byte.
 */
#include "platform/os/random.h"
#include "platform/gost/gost.h"

namespace platform::gost {

void fillRandom(std::span<std::uint8_t> buffer)
{
    platform::fillRandom(std::as_writable_bytes(buffer));
}

}  // namespace platform::gost
