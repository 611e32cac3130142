#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace core {

/// The unsigned number in `width` bytes at the offset, low byte first.
[[nodiscard]] inline std::uint32_t getLittleEndian(std::string_view bytes, std::size_t offset, std::size_t width)
{
    std::uint32_t value = 0;
    while (width-- > 0)
        value = value << 8 | static_cast<unsigned char>(bytes[offset + width]);
    return value;
}

[[nodiscard]] inline std::string littleEndian(std::uint32_t value, std::size_t width)
{
    std::string bytes;
    for (; bytes.size() < width; value >>= 8)
        bytes += static_cast<char>(value);
    return bytes;
}

}  // namespace core
