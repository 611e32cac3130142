#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

/// A single-byte encoding that is ASCII below 0x80.
enum class CodePage { Dos866, Windows1251 };

/// The characters of the bytes 0x80 to 0xFF.
constexpr std::u16string_view upperHalf(CodePage page)
{
    if (page == CodePage::Dos866) {
        return u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмноп"
               u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
               u"рстуфхцчшщъыьэюяЁёЄєЇїЎў°∙·√№¤■\u00A0";
    }
    return u"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\u0098™љ›њќћџ\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї"
           u"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдежзийклмнопрстуфхцчшщъыьэюя";
}

constexpr char16_t toUnicode(char byte, CodePage page)
{
    const auto code = static_cast<unsigned char>(byte);
    return code < 0x80 ? code : upperHalf(page)[code - 0x80];
}

/// Nothing when the code page lacks the character.
constexpr std::optional<char> fromUnicode(char32_t character, CodePage page)
{
    if (character < 0x80)
        return static_cast<char>(character);
    const std::u16string_view characters = upperHalf(page);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (characters[i] == character)
            return static_cast<char>(0x80 + i);
    }
    return std::nullopt;
}

/// Removes the first character from a non-empty UTF-8 text. A malformed sequence gives U+FFFD and loses one byte.
constexpr char32_t takeUtf8(std::string_view& text)
{
    constexpr char32_t kMalformed = 0xFFFD;
    constexpr char32_t kLowestOfTail[] = {0, 0x80, 0x800, 0x10000};

    const auto lead = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (lead < 0x80)
        return lead;

    const std::size_t tail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : 1;
    if (lead < 0xC0 || lead > 0xF4 || text.size() < tail)
        return kMalformed;
    char32_t character = lead & (0x3F >> tail);
    for (std::size_t i = 0; i < tail; ++i) {
        if ((text[i] & 0xC0) != 0x80)
            return kMalformed;
        character = character << 6 | (text[i] & 0x3F);
    }
    if (character < kLowestOfTail[tail])
        return kMalformed;
    text.remove_prefix(tail);
    return character;
}

}  // namespace platform
