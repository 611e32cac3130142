/*
 * Converts text between cp866, cp1251 and UTF-8 in two separate ways. DOSCODE, WINCODE and the
 * functions built on them use two 256-byte tables, computed at compile time from a pair of
 * alphabets in which equal positions correspond. The UTF-8 functions go through the Unicode
 * characters of code_page.h instead, so the two ways can give different results for characters
 * other than letters.
 */
#include "platform/os/encoding.h"

#include <algorithm>
#include <array>
#include <initializer_list>

namespace platform {
namespace {

constexpr char kWindowsNumberSign = '\xB9';

using Alphabet = std::array<char, 130>;
using Table = std::array<char, 256>;

// Both ends of a range belong to it, and the ranges of each alphabet must add up to 130 codes: for
// kDos, 48 + 18 + 48 + 16. The order of the ranges is what pairs the characters, so a change in
// one alphabet shifts its partners in the other.
constexpr Alphabet alphabetOf(std::initializer_list<std::pair<int, int>> ranges)
{
    Alphabet alphabet{};
    std::size_t size = 0;
    for (const auto& [first, last] : ranges) {
        for (int code = first; code <= last; ++code)
            alphabet[size++] = static_cast<char>(code);
    }
    return alphabet;
}

// 0xB9 and 0xBC change places so that the two number signs meet.
constexpr Alphabet kWindows = alphabetOf(
    {{0xC0, 0xFF}, {0xA8, 0xA8}, {0xB8, 0xB8}, {0x80, 0xB8}, {0xBC, 0xBC}, {0xBA, 0xBB}, {0xB9, 0xB9}, {0xBD, 0xBF}});
constexpr Alphabet kDos = alphabetOf({{0x80, 0xAF}, {0xE0, 0xF1}, {0xB0, 0xDF}, {0xF0, 0xFF}});

constexpr Table tableOf(const Alphabet& from, const Alphabet& to)
{
    Table table{};
    // Codes below 0x80 stand in neither alphabet and keep this identity mapping.
    for (std::size_t code = 0; code < table.size(); ++code)
        table[code] = static_cast<char>(code);
    // Backwards: Ё and ё stand twice in each alphabet, and their first places decide.
    for (std::size_t i = from.size(); i-- > 0;)
        table[static_cast<unsigned char>(from[i])] = to[i];
    return table;
}

constexpr Table kToWindows = tableOf(kDos, kWindows);
constexpr Table kToDos = tableOf(kWindows, kDos);

std::string encodeUtf8(std::string_view text, CodePage page)
{
    std::string utf8;
    utf8.reserve(text.size());
    for (const char byte : text) {
        const char16_t character = toUnicode(byte, page);
        if (character < 0x80) {
            utf8 += byte;
            continue;
        }
        // Cyrillic А, U+0410, becomes D0 90. Characters from U+0800 up take three bytes: №,
        // U+2116, becomes E2 84 96.
        if (character < 0x800) {
            utf8 += static_cast<char>(0xC0 | character >> 6);
        } else {
            utf8 += static_cast<char>(0xE0 | character >> 12);
            utf8 += static_cast<char>(0x80 | (character >> 6 & 0x3F));
        }
        utf8 += static_cast<char>(0x80 | (character & 0x3F));
    }
    return utf8;
}

std::string decodeUtf8(std::string_view utf8, CodePage page)
{
    std::string text;
    text.reserve(utf8.size());
    // Each round takes at least one byte, so the loop ends on malformed input too; U+FFFD is in
    // neither code page and comes out as '?'.
    while (!utf8.empty())
        text += fromUnicode(takeUtf8(utf8), page).value_or('?');
    return text;
}

}  // namespace

char DOSCODE(char windowsCharacter)
{
    return kToDos[static_cast<unsigned char>(windowsCharacter)];
}

char WINCODE(char dosCharacter)
{
    return kToWindows[static_cast<unsigned char>(dosCharacter)];
}

WinText DOS2WIN(std::string_view text)
{
    std::string bytes(text);
    std::transform(bytes.begin(), bytes.end(), bytes.begin(), WINCODE);
    return WinText::fromBytes(bytes);
}

std::string WIN2DOS(const WinText& text)
{
    std::string bytes = text.bytes();
    // Tested before the table is used, which would give 0xFC. The sign therefore does not survive
    // a trip to DOS and back, while the length of the text stays the same.
    for (char& byte : bytes)
        byte = byte == kWindowsNumberSign ? 'N' : DOSCODE(byte);
    return bytes;
}

std::string_view pairedAlphabet(CodePage page)
{
    const Alphabet& alphabet = page == CodePage::Dos866 ? kDos : kWindows;
    return {alphabet.data(), alphabet.size()};
}

std::string toUtf8(std::string_view dosText)
{
    return encodeUtf8(dosText, CodePage::Dos866);
}

std::string toUtf8(const WinText& text)
{
    return encodeUtf8(text.bytes(), CodePage::Windows1251);
}

std::string dosFromUtf8(std::string_view utf8)
{
    return decodeUtf8(utf8, CodePage::Dos866);
}

WinText winFromUtf8(std::string_view utf8)
{
    return WinText::fromBytes(decodeUtf8(utf8, CodePage::Windows1251));
}

}  // namespace platform
