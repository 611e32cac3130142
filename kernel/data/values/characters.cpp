#include "kernel/data/values/characters.h"

#include "platform/os/encoding.h"

#include <algorithm>

namespace core {
namespace {

/// A stretch of the alphabet that is contiguous in both cases.
struct LetterRun {
    char upper;
    char lower;
    int length;
};

constexpr LetterRun kLetterRuns[] = {{'A', 'a', 26}, {"А"_dos[0], "а"_dos[0], 16}, {"Р"_dos[0], "р"_dos[0], 16}};

char changeCase(char c, char LetterRun::*from, char LetterRun::*to)
{
    for (const LetterRun& run : kLetterRuns) {
        const int place = static_cast<unsigned char>(c - run.*from);
        if (place < run.length)
            return static_cast<char>(run.*to + place);
    }
    return c;
}

bool isLetter(char c)
{
    return upchar(c) != downchar(c);
}

}  // namespace

bool isrus(char c)
{
    return static_cast<unsigned char>(c) >= 0x80 && isLetter(c);
}

bool isWordCharacter(char c)
{
    return is_digit(c) || c == '_' || isLetter(c);
}

char upchar(char c)
{
    return changeCase(c, &LetterRun::lower, &LetterRun::upper);
}

char downchar(char c)
{
    return changeCase(c, &LetterRun::upper, &LetterRun::lower);
}

bool hasSign(std::string_view text)
{
    const auto first = text.find_first_not_of(' ');
    return first != text.npos && text[first] == '-';
}

std::int32_t leadingNumber(std::string_view text)
{
    text.remove_prefix(std::min(text.find_first_not_of(" \t\n\v\f\r"), text.size()));
    const bool negative = text.starts_with('-');
    if (negative || text.starts_with('+'))
        text.remove_prefix(1);

    std::uint32_t magnitude = 0;
    for (; !text.empty() && is_digit(text.front()); text.remove_prefix(1))
        magnitude = magnitude * 10 + (text.front() - '0');
    return static_cast<std::int32_t>(negative ? 0 - magnitude : magnitude);
}

}  // namespace core
