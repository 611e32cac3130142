/*
 * Converts integers to and from bytes stored low byte first, whatever the host's own order; reads
 * at an offset past the end see zeros, and writes there grow the string.
 */
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace records {

// Goes from the highest byte down, so 34 12 gives 0x1234; with a size above 4 only the low four
// bytes survive the shifts.
[[nodiscard]] inline std::uint32_t readLittle(std::string_view bytes, std::size_t offset, std::size_t size)
{
    std::uint32_t value = 0;
    for (std::size_t index = size; index-- > 0;)
        value = value << 8 | static_cast<unsigned char>(offset + index < bytes.size() ? bytes[offset + index] : 0);
    return value;
}

[[nodiscard]] inline std::uint16_t readWord(std::string_view bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(readLittle(bytes, offset, 2));
}

/// A little-endian signed integer of up to 8 bytes.
[[nodiscard]] inline std::int64_t readSigned(std::string_view bytes)
{
    std::uint64_t value = 0;
    for (std::size_t index = bytes.size(); index-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[index]);
    const auto bits = static_cast<unsigned>(bytes.size() * 8);
    // FE FF has bit 15 set and becomes -2. Zero and 64 bits stay out, as their shifts would be
    // undefined.
    if (bits > 0 && bits < 64 && (value >> (bits - 1)) != 0)
        value |= ~std::uint64_t{0} << bits;  // sign extension
    return static_cast<std::int64_t>(value);
}

inline void writeLittle(std::string& bytes, std::size_t offset, std::uint32_t value, std::size_t size)
{
    if (bytes.size() < offset + size)
        bytes.resize(offset + size);
    // Higher bits that do not fit are dropped: 0x12345 in two bytes is stored as 45 23.
    for (std::size_t index = 0; index < size; ++index, value >>= 8)
        bytes[offset + index] = static_cast<char>(value & 0xFF);
}

}  // namespace records
