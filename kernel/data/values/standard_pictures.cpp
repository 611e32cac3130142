#include "kernel/data/values/string_format.h"

#include "kernel/data/values/characters.h"

#include <algorithm>

namespace core {
namespace {

/// A count beyond the longest picture stops growing: it makes an invalid picture either way.
int takeCount(std::string_view& text)
{
    int count = 0;
    for (; !text.empty() && is_digit(text.front()); text.remove_prefix(1))
        count = std::min(count * 10 + (text.front() - '0'), StringFormat::kMaxLength + 1);
    return count;
}

char takeMark(std::string_view& text, char ifAbsent)
{
    if (text.empty())
        return ifAbsent;
    const char mark = text.front();
    text.remove_prefix(1);
    return mark;
}

/// The integer positions, leaving the required part open after the units.
std::string integerPart(int digits)
{
    return std::string(std::max(digits - 1, 0), '9') + "[9@";
}

std::string decimalSegment(const std::string& lead, int digits)
{
    return digits == 0 ? "" : lead + '(' + std::string(digits, '9') + "@)";
}

std::string fixedPointPicture(std::string_view parameters)
{
    const int digits = takeCount(parameters);
    const int decimals = takeMark(parameters, '.') == '.' ? takeCount(parameters) : 0;
    return '*' + integerPart(digits) + '.' + decimalSegment("^", decimals) + ']';
}

std::string moneyPicture(std::string_view parameters)
{
    const char mark = takeMark(parameters, '=');
    return "*{999,}99[9@" + decimalSegment({mark}, takeCount(parameters)) + "]!$.";
}

std::string threeSegmentPicture(std::string_view parameters, const std::string& lastSegment)
{
    const std::string segment = std::string("(@88)") + takeMark(parameters, '.');
    return '[' + segment + segment + "(@" + lastSegment + ")]";
}

std::string textPicture(std::string_view parameters, char position)
{
    const int length = takeCount(parameters);
    return length == 0 ? std::string{'{', position, '}'} : std::string(length, position);
}

std::optional<std::string> expand(char kind, std::string_view parameters)
{
    switch (kind) {
    case 'i':
        return '*' + integerPart(takeCount(parameters)) + ']';
    case 'u':
        return integerPart(takeCount(parameters)) + ']';
    case 'f':
        return fixedPointPicture(parameters);
    case 'm':
        return moneyPicture(parameters);
    case 'd':
        return threeSegmentPicture(parameters, "8888");
    case 't':
        return threeSegmentPicture(parameters, "88");
    case 'r':
        return textPicture(parameters, 'z');
    case 'R':
        return textPicture(parameters, 'Z');
    case 's':
        return textPicture(parameters, 'a');
    case 'x':
        return textPicture(parameters, '#');
    default:
        return std::nullopt;
    }
}

}  // namespace

std::optional<std::string> StringFormat::makeStdFormat(std::string_view picture)
{
    const bool rightAligned = picture.starts_with('~');
    picture.remove_prefix(rightAligned ? 1 : 0);
    const char kind = takeMark(picture, '\0');
    auto expanded = expand(kind, picture);
    if (expanded && rightAligned)
        expanded->insert(0, 1, '~');
    return expanded;
}

}  // namespace core
