#include "view/currencies.h"

#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/text/line_param.h"
#include "kernel/data/text/text.h"
#include "kernel/data/values/amount_words.h"
#include "kernel/data/values/characters.h"
#include "kernel/data/values/money.h"
#include "kernel/data/values/string_format.h"
#include "view/data_files.h"

#include <algorithm>
#include <array>

namespace wxf {
namespace {

constexpr std::array<std::string_view, 5> kPictures{
    "*{###,}##[#]", "*{###,}##[#.#]", "*{###,}##[#.##]", "*{###,}##[#.###]", "*{###,}##[#.####]",
};
constexpr int kMostDecimals = kPictures.size() - 1;

const core::SimpleSection& currencies()
{
    return dataSettings("curr.ini").section("Currency");
}

std::string_view withoutLeadingZeros(std::string_view code)
{
    return code.substr(std::min(code.find_first_not_of('0'), code.size()));
}

struct Digits {
    std::string whole;
    std::string fraction;
};

Digits digitsOf(const core::Money& amount, int decimals)
{
    const std::string text = amount._mtosp(0);
    const std::size_t point = text.size() - std::clamp<int>(decimals, 0, static_cast<int>(text.size()));
    return {text.substr(0, point), text.substr(point)};
}

/// Which of the three endings a number takes: that of one, of two to four, or of the rest.
int endingFor(std::string_view digits)
{
    const std::string_view lastTwo = digits.substr(digits.size() - std::min<std::size_t>(digits.size(), 2));
    const int number = std::abs(core::leadingNumber(lastTwo));
    const int deciding = number >= 20 ? number % 10 : number;
    if (deciding == 1)
        return 0;
    return deciding >= 2 && deciding <= 4 ? 1 : 2;
}

std::string declined(const std::string& stem, std::string_view endings, std::string_view digits)
{
    const std::string ending = core::getLineParam(endings, endingFor(digits), ",");
    const std::size_t dash = ending.find('-');
    const std::size_t blank = stem.find(' ');
    std::string name = stem.substr(0, blank) + ending.substr(0, dash);
    if (blank != std::string::npos)
        name += stem.substr(blank) + (dash == std::string::npos ? "" : ending.substr(dash + 1));
    return name;
}

}  // namespace

bool getValCode(std::string_view codeISO, ValInfo& info)
{
    info = {};
    if (codeISO.empty())
        return false;
    for (const core::SimpleRecord& currency : currencies()) {
        if (currency.asString("CodeISO") != codeISO)
            continue;
        info.CodeNum = currency.asString("CodeNum");
        info.NAME = currency.asString("NAME");
        info.HEAD = currency.asString("HEAD");
        info.TAIL = currency.asString("TAIL");
        info.DETAIL = currency.asString("DETAIL");
        info.DETAIL_TAIL = currency.asString("DETAIL_TAIL");
        info.WHAT = currency.asInt("WHAT");
        info.FRACT = currency.asInt("FRACT", info.FRACT);
        return true;
    }
    return false;
}

std::string getValName(std::string_view codeNum)
{
    if (codeNum.empty())
        return {};
    for (const core::SimpleRecord& currency : currencies()) {
        if (withoutLeadingZeros(currency.asString("CodeNum")) == withoutLeadingZeros(codeNum))
            return currency.asString("CodeISO");
    }
    return {};
}

std::string_view getVFormat(int decimals, std::string_view codeISO)
{
    return codeISO == "RUR" ? std::string_view() : kPictures[std::clamp(decimals, 0, kMostDecimals)];
}

std::string formatAmount(const core::Money& amount, std::optional<std::string_view> codeISO)
{
    ValInfo info;
    if (codeISO)
        getValCode(*codeISO, info);
    const std::string_view picture = codeISO ? getVFormat(info.FRACT, *codeISO) : std::string_view();
    if (picture.empty())
        return core::stripLeft(amount._mtos(0));

    // These pictures take a minus for a digit, and fill missing digits with blanks: five cents would be ". 5".
    const bool negative = amount < 0;
    std::string digits = (negative ? -amount : amount)._mtosp(0);
    const std::size_t shortest = std::clamp(info.FRACT, 0, kMostDecimals) + 1;
    digits.insert(0, shortest - std::min(shortest, digits.size()), '0');
    return (negative ? "-" : "") + core::stripLeft(core::sformat(digits, picture));
}

std::string makeValName(const ValInfo& info, const core::Money& amount)
{
    if (info.HEAD.empty() || info.TAIL.empty())
        return info.NAME;
    return declined(info.HEAD, info.TAIL, digitsOf(amount, info.FRACT).whole);
}

std::string makeValDetail(const ValInfo& info, const core::Money& amount)
{
    if (info.DETAIL.empty() || info.DETAIL_TAIL.empty())
        return "detal not found !!!";
    return declined(info.DETAIL, info.DETAIL_TAIL, digitsOf(amount, info.FRACT).fraction);
}

std::string makeValCurrency(const ValInfo& info, const core::Money& amount)
{
    const Digits digits = digitsOf(amount, info.FRACT);
    core::word_valut_mode(info.WHAT != 0);

    // The words end with a blank of their own, and printed forms have always shown the two.
    std::string text = core::word_currency(digits.whole, 0).value_or("") + ' ' + makeValName(info, amount);
    if (info.FRACT != 0)
        text += ' ' + digits.fraction + ' ' + makeValDetail(info, amount);
    return text;
}

}  // namespace wxf
