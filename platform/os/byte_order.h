#pragma once

// Bytes as files and peers spell them: numbers low byte first (or high byte first, where a format says so), and bytes
// as hexadecimal digits. Each format keeps its
// own letter case of the digits, so the caller names it.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

/// The unsigned number in `width` bytes (at most 8) at the offset, low byte first; bytes beyond the end count as 0.
[[nodiscard]] inline std::uint64_t getLittleEndian64(std::string_view bytes, std::size_t offset, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t index = width; index-- > 0;)
        value = value << 8 | static_cast<unsigned char>(offset + index < bytes.size() ? bytes[offset + index] : 0);
    return value;
}

/// The same in at most 4 bytes.
[[nodiscard]] inline std::uint32_t getLittleEndian(std::string_view bytes, std::size_t offset, std::size_t width)
{
    return static_cast<std::uint32_t>(getLittleEndian64(bytes, offset, width));
}

[[nodiscard]] inline std::uint16_t getLittleEndianWord(std::string_view bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(getLittleEndian(bytes, offset, 2));
}

/// A signed number of all the bytes given (at most 8), low byte first.
[[nodiscard]] inline std::int64_t getSignedLittleEndian(std::string_view bytes)
{
    std::uint64_t value = 0;
    for (std::size_t index = bytes.size(); index-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[index]);
    const auto bits = static_cast<unsigned>(bytes.size() * 8);
    if (bits > 0 && bits < 64 && (value >> (bits - 1)) != 0)
        value |= ~std::uint64_t{0} << bits;  // sign extension
    return static_cast<std::int64_t>(value);
}

/// The low `width` bytes (at most 8) of the value, low byte first.
[[nodiscard]] inline std::string littleEndian(std::uint64_t value, std::size_t width)
{
    std::string bytes;
    for (; bytes.size() < width; value >>= 8)
        bytes += static_cast<char>(value);
    return bytes;
}

/// The same written over the bytes at the offset, which grow to hold them; bytes beyond the eighth are 0.
inline void putLittleEndian64(std::string& bytes, std::size_t offset, std::uint64_t value, std::size_t width)
{
    if (bytes.size() < offset + width)
        bytes.resize(offset + width);
    for (std::size_t index = 0; index < width; ++index, value >>= 8)
        bytes[offset + index] = static_cast<char>(value & 0xFF);
}

/// The same of a number of at most 4 bytes.
inline void putLittleEndian(std::string& bytes, std::size_t offset, std::uint32_t value, std::size_t width)
{
    putLittleEndian64(bytes, offset, value, width);
}

/// The byte of the value at the place counted from its low end, 0 the lowest.
[[nodiscard]] constexpr std::uint8_t byteAt(std::uint64_t value, std::size_t place)
{
    return place < 8 ? static_cast<std::uint8_t>(value >> (8 * place)) : 0;
}

/// The unsigned number in `width` bytes (at most 8) at the offset, high byte first, as SQLite's files and the
/// parcel protocol spell numbers; bytes beyond the end count as 0.
[[nodiscard]] inline std::uint64_t getBigEndian64(std::string_view bytes, std::size_t offset, std::size_t width)
{
    std::uint64_t value = 0;
    for (std::size_t index = 0; index < width; ++index)
        value = value << 8 | static_cast<unsigned char>(offset + index < bytes.size() ? bytes[offset + index] : 0);
    return value;
}

/// The same in at most 4 bytes.
[[nodiscard]] inline std::uint32_t getBigEndian(std::string_view bytes, std::size_t offset, std::size_t width)
{
    return static_cast<std::uint32_t>(getBigEndian64(bytes, offset, width));
}

/// The low `width` bytes of the value, high byte first.
[[nodiscard]] inline std::string bigEndian(std::uint32_t value, std::size_t width)
{
    std::string bytes(width, '\0');
    for (std::size_t index = width; index-- > 0; value >>= 8)
        bytes[index] = static_cast<char>(value & 0xFF);
    return bytes;
}

enum class HexCase { Upper, Lower };

[[nodiscard]] constexpr char hexDigit(unsigned value, HexCase letters)
{
    return (letters == HexCase::Upper ? "0123456789ABCDEF" : "0123456789abcdef")[value & 0xF];
}

/// Each byte as two hexadecimal digits, high first.
[[nodiscard]] inline std::string hexText(std::string_view bytes, HexCase letters)
{
    std::string text;
    text.reserve(2 * bytes.size());
    for (const unsigned char byte : bytes) {
        text += hexDigit(byte >> 4, letters);
        text += hexDigit(byte, letters);
    }
    return text;
}

template <std::size_t N>
[[nodiscard]] std::string hexText(const std::array<std::uint8_t, N>& bytes, HexCase letters)
{
    return hexText(std::string_view(reinterpret_cast<const char*>(bytes.data()), N), letters);
}

/// The value of a hexadecimal digit of the given case; nothing for any other character.
[[nodiscard]] constexpr std::optional<unsigned> hexValue(char digit, HexCase letters)
{
    if (digit >= '0' && digit <= '9')
        return static_cast<unsigned>(digit - '0');
    const char ten = letters == HexCase::Upper ? 'A' : 'a';
    if (digit >= ten && digit < ten + 6)
        return static_cast<unsigned>(digit - ten + 10);
    return std::nullopt;
}

/// The value of a hexadecimal digit of either case, for formats that take both.
[[nodiscard]] constexpr std::optional<unsigned> hexValue(char digit)
{
    const auto upper = hexValue(digit, HexCase::Upper);
    return upper ? upper : hexValue(digit, HexCase::Lower);
}

/// The byte that two hexadecimal digits of either case spell, high digit first; nothing when either is no digit.
[[nodiscard]] constexpr std::optional<std::uint8_t> hexByte(char high, char low)
{
    const auto highValue = hexValue(high);
    const auto lowValue = hexValue(low);
    if (!highValue || !lowValue)
        return std::nullopt;
    return static_cast<std::uint8_t>(*highValue << 4 | *lowValue);
}

/// The bytes that pairs of hexadecimal digits spell, high digit first, as hexText writes them: of the given case, or
/// of either case when none is given. Nothing for an odd number of digits or any other character.
[[nodiscard]] inline std::optional<std::string> bytesOfHex(std::string_view text, std::optional<HexCase> letters = {})
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    const auto value = [&](char digit) { return letters ? hexValue(digit, *letters) : hexValue(digit); };
    std::string bytes;
    bytes.reserve(text.size() / 2);
    for (std::size_t at = 0; at < text.size(); at += 2) {
        const auto high = value(text[at]);
        const auto low = value(text[at + 1]);
        if (!high || !low)
            return std::nullopt;
        bytes += static_cast<char>(*high << 4 | *low);
    }
    return bytes;
}

}  // namespace platform
