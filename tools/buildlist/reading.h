#pragma once

// What the readers of versions share.

#include "platform/os/file.h"

#include <optional>
#include <string>

namespace buildlist {

/// Exactly `size` bytes at `offset`, or nothing.
inline std::optional<std::string> readBytes(const platform::File& file, std::uint64_t offset, std::uint64_t size)
{
    std::string bytes(size, '\0');
    const auto count = file.readAt(static_cast<std::int64_t>(offset), bytes);
    if (!count || *count != size)
        return std::nullopt;
    return bytes;
}

/// A character of the first plane, as UTF-8.
inline void appendUtf8(std::string& text, char32_t code)
{
    const auto byte = [](char32_t bits) { return static_cast<char>(bits); };
    if (code < 0x80) {
        text += byte(code);
    } else if (code < 0x800) {
        text += {byte(0xC0 | code >> 6), byte(0x80 | (code & 0x3F))};
    } else {
        text += {byte(0xE0 | code >> 12), byte(0x80 | (code >> 6 & 0x3F)), byte(0x80 | (code & 0x3F))};
    }
}

}  // namespace buildlist
