#pragma once

// Character classes of the DOS code page. They ignore the locale, and Ё and ё do not count as letters.

#include <cstdint>
#include <string_view>

namespace core {

[[nodiscard]] constexpr bool is_digit(char c)
{
    return c >= '0' && c <= '9';
}

[[nodiscard]] bool isrus(char c);

/// A Latin or Cyrillic letter, a digit or '_'.
[[nodiscard]] bool isWordCharacter(char c);

[[nodiscard]] char upchar(char c);
[[nodiscard]] char downchar(char c);

/// Whether the first character after the leading blanks is '-'.
[[nodiscard]] bool hasSign(std::string_view text);

/// The signed decimal number that the text starts with, after white space; 0 when there is none.
/// Of a number too long, the low 32 bits remain.
[[nodiscard]] std::int32_t leadingNumber(std::string_view text);

/// The text before its first zero byte.
[[nodiscard]] constexpr std::string_view untilZero(std::string_view bytes)
{
    return bytes.substr(0, bytes.find('\0'));
}

}  // namespace core
