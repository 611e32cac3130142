#include "kernel/data/values/fixed_digits.h"

#include "kernel/data/values/characters.h"

#include <cstdlib>

namespace core::detail {

int readTwoDigits(std::string_view text, std::size_t position, int ifBlank)
{
    const char tens = position < text.size() ? text[position] : ' ';
    const char units = position + 1 < text.size() ? text[position + 1] : ' ';
    if (tens == ' ' && units == ' ')
        return ifBlank;
    if (!is_digit(units) || (tens != ' ' && !is_digit(tens)))
        return kMalformedDigits;
    return (tens == ' ' ? 0 : tens - '0') * 10 + (units - '0');
}

std::string writeDigits(int number, int width, int blankValue)
{
    std::string text(width, ' ');
    if (number == blankValue)
        return text;
    for (auto digit = text.rbegin(); digit != text.rend(); ++digit, number /= 10)
        *digit = static_cast<char>('0' + std::abs(number % 10));
    return text;
}

std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace core::detail
