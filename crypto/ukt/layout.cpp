/*
 * Writes and reads fixed-width decimal fields whose digits end at a zero byte, so the reader
 * ignores whatever padding follows.
 */
#include "crypto/ukt/layout.h"

namespace ukt {

std::string numberField(std::uint64_t number, std::size_t width, char pad)
{
    std::string field = std::to_string(number);
    // With width 10 and pad '0', 1234 becomes "1234", a zero byte and five '0' characters.
    if (field.size() < width)
        field += '\0';
    field.resize(width, pad);
    return field;
}

std::optional<std::uint64_t> readNumberField(std::string_view field)
{
    constexpr std::size_t kMostDigits = 9;
    std::uint64_t number = 0;
    std::size_t digits = 0;
    for (; digits < field.size() && field[digits] != '\0'; ++digits) {
        if (digits == kMostDigits || field[digits] < '0' || field[digits] > '9')
            return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(field[digits] - '0');
    }
    if (digits == 0 || digits == field.size())
        return std::nullopt;
    return number;
}

}  // namespace ukt
