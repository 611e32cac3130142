/*
 * Converts caller text to its stored bytes and back through two tables built at compile time, the
 * second inverted from the first. The tables pair the 256 byte values one to one, so only the
 * folding and the length limit applied on the way in cannot be undone on the way back.
 */
#include "crypto/ukt/names.h"

#include <array>
#include <cstring>

namespace ukt {
namespace {

using Table = std::array<unsigned char, 256>;

constexpr Table makeToStored()
{
    Table table{};
    for (int byte = 0; byte < 0x80; ++byte)
        table[byte] = static_cast<unsigned char>(byte);
    for (int byte = 0xC0; byte <= 0xDF; ++byte)  // А-Я
        table[byte] = static_cast<unsigned char>(byte - 0xC0 + 0x80);
    for (int byte = 0xE0; byte <= 0xEF; ++byte)  // а-п
        table[byte] = static_cast<unsigned char>(byte - 0xE0 + 0xA0);
    for (int byte = 0xF0; byte <= 0xFF; ++byte)  // р-я
        table[byte] = static_cast<unsigned char>(byte - 0xF0 + 0xE0);
    // The other upper bytes fill the free places in order: 0xB0-0xDF, then 0xF0-0xFF.
    for (int byte = 0x80; byte <= 0xAF; ++byte)
        table[byte] = static_cast<unsigned char>(byte - 0x80 + 0xB0);
    for (int byte = 0xB0; byte <= 0xBF; ++byte)
        table[byte] = static_cast<unsigned char>(byte - 0xB0 + 0xF0);
    // These two entries swap what the loop above gave them, 0xF9 and 0xFC. A swap leaves no stored
    // byte used twice, which the inversion depends on.
    table[0xB9] = 0xFC;
    table[0xBC] = 0xF9;
    return table;
}

constexpr Table invert(const Table& table)
{
    Table inverse{};
    for (int byte = 0; byte < 256; ++byte)
        inverse[table[byte]] = static_cast<unsigned char>(byte);
    return inverse;
}

constexpr Table kToStored = makeToStored();
constexpr Table kToCaller = invert(kToStored);

// Runs before the table lookup, so 0xB9 is stored as 'N' and its own table entry, 0xFC, matters
// only on the way back.
unsigned char folded(unsigned char byte)
{
    switch (byte) {
    case 0xB8:  // ё
        return 0xE5;
    case 0xA8:  // Ё
        return 0xC5;
    case 0xB9:  // №
        return 'N';
    default:
        return byte;
    }
}

}  // namespace

std::string storedText(const char* text)
{
    std::string stored(text, strnlen(text, kTextLimit));
    for (char& c : stored)
        c = static_cast<char>(kToStored[folded(static_cast<unsigned char>(c))]);
    return stored;
}

std::string callerText(std::string_view stored)
{
    std::string text(stored);
    for (char& c : text)
        c = static_cast<char>(kToCaller[static_cast<unsigned char>(c)]);
    return text;
}

}  // namespace ukt
