#pragma once

#include <span>
#include <string>

namespace platform {

// The system's secure random bytes, fit for keys. The process ends rather than go on without them.

void fillRandom(std::span<std::byte> buffer);
[[nodiscard]] std::string randomBytes(std::size_t count);

}  // namespace platform
