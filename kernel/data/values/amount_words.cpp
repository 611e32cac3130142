#include "kernel/data/values/amount_words.h"

#include "kernel/data/values/characters.h"
#include "platform/os/encoding.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace core {
namespace {

using Words = std::array<std::string_view, 10>;

/// A noun after 1, after 2 to 4, and after any other number.
using Forms = std::array<std::string_view, 3>;

// Stored documents spell these numerals with a Latin p, and printed forms are compared with them.
constexpr Words kUnits{"",         "один"_dos,  "два"_dos,  "тpи"_dos,    "четыpе"_dos,
                       "пять"_dos, "шесть"_dos, "семь"_dos, "восемь"_dos, "девять"_dos};
constexpr Words kTeens{"десять"_dos,     "одиннадцать"_dos, "двенадцать"_dos, "тpинадцать"_dos,   "четыpнадцать"_dos,
                       "пятнадцать"_dos, "шестнадцать"_dos, "семнадцать"_dos, "восемнадцать"_dos, "девятнадцать"_dos};
constexpr Words kTens{"",
                      "",
                      "двадцать"_dos,
                      "тpидцать"_dos,
                      "соpок"_dos,
                      "пятьдесят"_dos,
                      "шестьдесят"_dos,
                      "семьдесят"_dos,
                      "восемьдесят"_dos,
                      "девяносто"_dos};
constexpr Words kHundreds{"",
                          "сто"_dos,
                          "двести"_dos,
                          "тpиста"_dos,
                          "четыpеста"_dos,
                          "пятьсот"_dos,
                          "шестьсот"_dos,
                          "семьсот"_dos,
                          "восемьсот"_dos,
                          "девятьсот"_dos};
constexpr std::string_view kFeminineUnits[] = {"", "одна"_dos, "две"_dos};

constexpr std::string_view kGroups[] = {
    "", "тысяч"_dos, "миллион"_dos, "миллиард"_dos, "триллион"_dos, "квадрилион"_dos, "квинтилион"_dos};
constexpr Forms kThousandEndings{"а"_dos, "и"_dos, ""};
constexpr Forms kMillionEndings{"", "а"_dos, "ов"_dos};
constexpr Forms kRoubles{"рубль"_dos, "рубля"_dos, "рублей"_dos};
constexpr Forms kKopecks{"копейка"_dos, "копейки"_dos, "копеек"_dos};

constexpr std::size_t kGroupDigits = 3;
constexpr std::size_t kMaxDigits = std::size(kGroups) * kGroupDigits;
constexpr std::size_t kThousands = 1;
constexpr int kMaxDecimals = 4;
constexpr int kKopeckDigits = 2;

std::atomic<bool> feminineCurrency = false;

/// Digits only: the whole part has kMaxDigits, the fraction as many as were asked for.
struct Number {
    std::string whole;
    std::string fraction;
};

std::optional<Number> split(std::string_view text, int decimals)
{
    const std::size_t length = kMaxDigits + std::clamp(decimals, 0, kMaxDecimals);
    if (text.size() > length)
        return std::nullopt;
    text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    if (!std::ranges::all_of(text, is_digit))
        return std::nullopt;

    const std::string padded = std::string(length - text.size(), '0').append(text);
    return Number{padded.substr(0, kMaxDigits), padded.substr(kMaxDigits)};
}

std::string formAfter(std::string_view digits, const Forms& forms)
{
    const int lastTwo = leadingNumber(digits.substr(digits.size() - 2));
    const int decisive = lastTwo < 20 ? lastTwo : lastTwo % 10;
    return std::string(forms[decisive == 1 ? 0 : decisive >= 2 && decisive <= 4 ? 1 : 2]);
}

void appendWord(std::string& text, std::string_view word)
{
    if (!word.empty())
        text.append(word) += ' ';
}

void appendGroup(std::string& text, int value, bool feminine)
{
    const int tens = value / 10 % 10;
    const int units = value % 10;
    appendWord(text, kHundreds[value / 100]);
    appendWord(text, kTens[tens]);
    if (tens == 1)
        appendWord(text, kTeens[units]);
    else
        appendWord(text, feminine && units <= 2 ? kFeminineUnits[units] : kUnits[units]);
}

/// Capitalised, and followed by a blank.
std::string inWords(std::string_view whole, bool feminine)
{
    std::string text;
    for (std::size_t group = std::size(kGroups); group-- > 0; whole.remove_prefix(kGroupDigits)) {
        const std::string_view digits = whole.substr(0, kGroupDigits);
        const int value = leadingNumber(digits);
        appendGroup(text, value, group == kThousands || (group == 0 && feminine));
        if (group > 0 && value > 0) {
            text += kGroups[group];
            text += formAfter(digits, group == kThousands ? kThousandEndings : kMillionEndings) + ' ';
        }
    }
    if (text.empty())
        appendWord(text, "ноль"_dos);
    text.front() = upchar(text.front());
    return text;
}

}  // namespace

std::optional<std::string> word_money(std::string_view digits)
{
    const auto number = split(digits, kKopeckDigits);
    if (!number)
        return std::nullopt;
    const auto& [roubles, kopecks] = *number;
    return inWords(roubles, false) + formAfter(roubles, kRoubles) + ' ' + kopecks + ' ' + formAfter(kopecks, kKopecks);
}

std::optional<std::string> word_valut(std::string_view digits, int decimals)
{
    const auto number = split(digits, decimals);
    if (!number)
        return std::nullopt;
    std::string text = inWords(number->whole, feminineCurrency);
    if (!number->fraction.empty())
        text += "и "_dos + number->fraction + "/1" + std::string(number->fraction.size(), '0');
    return text;
}

std::optional<std::string> word_currency(std::string_view digits, int decimals)
{
    const auto number = split(digits, decimals);
    if (!number)
        return std::nullopt;
    return inWords(number->whole, feminineCurrency);
}

void word_valut_mode(bool feminine)
{
    feminineCurrency = feminine;
}

}  // namespace core
