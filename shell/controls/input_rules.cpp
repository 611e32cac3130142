#include "shell/controls/input_rules.h"

#include "kernel/data/values/date.h"
#include "kernel/data/values/money.h"
#include "kernel/data/values/time_of_day.h"

#include <algorithm>

namespace controls {
namespace {

using enum InputFormatType;

bool isEmptyValue(InputFormatType type, std::string_view value, std::string_view entry)
{
    switch (type) {
    case frmDate:
        return core::OdbDate(value).isEmpty();
    case frmTime:
        return core::OdbTime(value).isEmpty();
    case frmString:
        return entry.find_first_not_of(' ') == entry.npos;
    default:
        return core::Money(value).zero();
    }
}

bool isLess(InputFormatType type, std::string_view left, std::string_view right)
{
    switch (type) {
    case frmDate:
        return core::OdbDate(left) < core::OdbDate(right);
    case frmTime:
        return core::OdbTime(left) < core::OdbTime(right);
    case frmString:
        return left < right;
    default:
        // Whole numbers too: their fields hold more digits than 16 or 32 bits do.
        return core::Money(left) < core::Money(right);
    }
}

bool isOfClass(char name, unsigned char code)
{
    constexpr std::string_view kPunctuation = " \"!@#$%^&*()-+=,.;:'?[]{}/\\_<>";
    switch (name) {
    case '9':
        return code >= '0' && code <= '9';
    case 'L':
        return code >= 'A' && code <= 'Z';
    case 'l':
        return code >= 'a' && code <= 'z';
    case 'R':
        return code >= 0xC0 && code <= 0xDF;
    case 'r':
        return code >= 0xE0;
    case 'Z':
        return kPunctuation.find(static_cast<char>(code)) != kPunctuation.npos;
    default:
        return false;
    }
}

}  // namespace

WinText InputRules::errorOf(std::string_view value, std::string_view entry) const
{
    if (checkEmpty && isEmptyValue(type, value, entry))
        return "Не заполнено поле"_win;
    if (type == frmDate && !core::OdbDate::empty().validDate(value))
        return "Ошибочное значение даты"_win;
    if (type == frmTime && !core::OdbTime::empty().validTime(value))
        return "Ошибочное значение времени"_win;
    if (!minValue.empty() && isLess(type, value, WIN2DOS(minValue)))
        return "Значение не может быть меньше "_win + minValue;
    if (!maxValue.empty() && isLess(type, WIN2DOS(maxValue), value))
        return "Значение не может быть больше "_win + maxValue;
    return {};
}

bool filterAdmits(const WinText& filter, char character)
{
    const std::string_view text = filter.bytes();
    const auto code = static_cast<unsigned char>(character);
    if (text.empty() || code < ' ')
        return true;
    const std::size_t list = text.find('$');
    return std::ranges::any_of(text.substr(0, list), [code](char name) { return isOfClass(name, code); }) ||
           (list != text.npos && text.find(character, list + 1) != text.npos);
}

}  // namespace controls
