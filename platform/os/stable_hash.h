#pragma once

#include <cstdint>
#include <string_view>

namespace platform {

/// 64-bit FNV-1a: the same in every run and build, so it may become part of a stored name. Not for secrets.
[[nodiscard]] constexpr std::uint64_t stableHash(std::string_view bytes)
{
    std::uint64_t hash = 0xCBF29CE484222325;
    for (const unsigned char byte : bytes)
        hash = (hash ^ byte) * 0x100000001B3;
    return hash;
}

}  // namespace platform
