/*
 * Pins the byte order helpers to literal bytes: numbers read and written in both orders, then
 * hexadecimal text written and read back. Literals that hold zero bytes carry an `sv` or `s`
 * suffix, since a plain one would end at the first zero.
 */
#include "platform/os/byte_order.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;

TEST(ByteOrder, ReadsAndWritesLowByteFirst)
{
    // The width of 2 keeps the 0xFF out: 0x34 + 0x12 * 256 = 0x1234.
    EXPECT_EQ(getLittleEndian("\x34\x12\xFF"sv, 0, 2), 0x1234u);
    EXPECT_EQ(getLittleEndian("\x34\x12"sv, 1, 4), 0x12u) << "bytes beyond the end count as 0";
    // The top bit of the last byte is the sign: 0xFFFE is 65534 - 65536 = -2, while 0x7FFE stays
    // positive.
    EXPECT_EQ(getSignedLittleEndian("\xFE\xFF"sv), -2);
    EXPECT_EQ(getSignedLittleEndian("\xFE\x7F"sv), 0x7FFE);
    // A width below the number's own drops the high bytes, here 0x12.
    EXPECT_EQ(littleEndian(0x12345678, 3), "\x78\x56\x34"sv);
    EXPECT_EQ(getLittleEndian64("\x08\x07\x06\x05\x04\x03\x02\x81"sv, 0, 8), 0x8102030405060708u);
    EXPECT_EQ(littleEndian(0x8102030405060708u, 8), "\x08\x07\x06\x05\x04\x03\x02\x81"sv);

    // Two bytes written at 1 into a string of two overwrite the "b" and make the string one byte
    // longer.
    std::string bytes = "ab";
    putLittleEndian(bytes, 1, 0x0102, 2);
    EXPECT_EQ(bytes, "a\x02\x01"sv);
}

TEST(ByteOrder, ReadsAndWritesHighByteFirst)
{
    EXPECT_EQ(getBigEndian("\xFF\x81\x02\x03\x04"sv, 1, 4), 0x81020304u);
    // In this order the missing byte is the low one, so 0x34 moves up to 0x3400 instead of staying
    // 0x34.
    EXPECT_EQ(getBigEndian("\x12\x34"sv, 1, 2), 0x3400u) << "bytes beyond the end count as 0";
    EXPECT_EQ(bigEndian(0x81020304, 4), "\x81\x02\x03\x04"sv);
    EXPECT_EQ(bigEndian(0x12345678, 2), "\x56\x78"sv);
    EXPECT_EQ(getBigEndian64("\x81\x02\x03\x04\x05\x06\x07\x08"sv, 0, 8), 0x8102030405060708u);
    EXPECT_EQ(getBigEndian64("\x01\x02"sv, 1, 3), 0x20000u) << "bytes beyond the end count as 0";
}

TEST(ByteOrder, SpellsBytesInTheDigitsOfTheGivenCase)
{
    EXPECT_EQ(hexText("\x00\xAB\x7F"sv, HexCase::Upper), "00AB7F");
    EXPECT_EQ(hexText(std::array<std::uint8_t, 2>{0xCA, 0x0E}, HexCase::Lower), "ca0e");
    EXPECT_EQ(hexValue('F', HexCase::Upper), 15u);
    EXPECT_EQ(hexValue('f', HexCase::Upper), std::nullopt);
    EXPECT_EQ(hexValue('a', HexCase::Lower), 10u);
    EXPECT_EQ(hexValue('g', HexCase::Lower), std::nullopt);
    // With no case given, letters of both cases count.
    for (const auto& [digit, value] : {std::pair{'0', 0u}, {'9', 9u}, {'a', 10u}, {'F', 15u}, {'f', 15u}})
        EXPECT_EQ(hexValue(digit), value) << digit;
    // Apart from the zero byte, these are the ASCII neighbours of the digit ranges: "/" and ":"
    // around 0 to 9, "@" and "G" around A to F, "`" and "g" around a to f. A comparison that is
    // off by one shows here.
    for (const char digit : {'g', 'G', '/', ':', '@', '`', '\0'})
        EXPECT_EQ(hexValue(digit), std::nullopt) << digit;
}

TEST(ByteOrder, WritesNumbersOfEightBytesAndTakesThemApart)
{
    struct Case {
        std::uint64_t value;
        std::size_t width;
        std::string_view bytes;
    };
    // The widths fall on both sides of 4 and 8 bytes, where a shift in too narrow a type would
    // lose or repeat bits.
    for (const auto& [value, width, expected] : {
             Case{0x8102030405060708u, 8, "\x08\x07\x06\x05\x04\x03\x02\x81"sv},
             Case{0x0000000100000000u, 5, "\x00\x00\x00\x00\x01"sv},  // above 32 bits
             Case{0xFFFFFFFFFFFFFFFEu, 6, "\xFE\xFF\xFF\xFF\xFF\xFF"sv},
             Case{0x1234, 10, "\x34\x12\0\0\0\0\0\0\0\0"sv},  // wider than the number
             Case{0x1234, 1, "\x34"sv},
         }) {
        // Writing at 2, the end of "ab", appends; the two letters must survive.
        std::string bytes = "ab";
        putLittleEndian64(bytes, 2, value, width);
        EXPECT_EQ(bytes, "ab"s + std::string(expected)) << value << " in " << width;
        // With width 10 the places 8 and 9 lie beyond the 64 bits and must read as 0, though a
        // plain shift by 64 or more is undefined.
        for (std::size_t place = 0; place < expected.size(); ++place)
            EXPECT_EQ(byteAt(value, place), static_cast<std::uint8_t>(expected[place])) << value << " at " << place;
    }
    std::string over = "abcdef";
    putLittleEndian64(over, 1, 0x0102, 2);
    // The literal is split because "d", "e" and "f" are hexadecimal digits and would be taken into
    // the escape "\x01".
    EXPECT_EQ(over, "a\x02\x01"
                    "def"sv)
        << "the bytes around stay";
}

TEST(ByteOrder, ReadsBytesFromHexadecimalDigits)
{
    struct Case {
        std::string_view text;
        std::optional<HexCase> letters;
        std::optional<std::string> bytes;
    };
    for (const auto& [text, letters, expected] : {
             Case{"", std::nullopt, ""s},
             Case{"00ab7F", std::nullopt, "\x00\xAB\x7F"s},
             Case{"00AB7F", HexCase::Upper, "\x00\xAB\x7F"s},
             Case{"00ab7f", HexCase::Lower, "\x00\xAB\x7F"s},
             Case{"00ab7F", HexCase::Upper, std::nullopt},  // a letter of the other case
             Case{"00AB7F", HexCase::Lower, std::nullopt},
             Case{"ABC", std::nullopt, std::nullopt},  // half a byte
             Case{"0g", std::nullopt, std::nullopt},
             Case{"0 ", std::nullopt, std::nullopt},
         }) {
        EXPECT_EQ(bytesOfHex(text, letters), expected) << text;
    }
    for (const auto letters : {HexCase::Upper, HexCase::Lower}) {
        std::string every;
        // The counter is an `int`, since an 8-bit one would wrap to 0 before it reached 256 and
        // never end the loop.
        for (int byte = 0; byte < 256; ++byte)
            every += static_cast<char>(byte);
        EXPECT_EQ(bytesOfHex(hexText(every, letters), letters), every) << "what hexText writes reads back";
    }
    EXPECT_EQ(hexByte('a', 'F'), 0xAFu);
    EXPECT_EQ(hexByte('0', '9'), 0x09u);
    EXPECT_EQ(hexByte('g', '0'), std::nullopt);
    EXPECT_EQ(hexByte('0', 'x'), std::nullopt);
}

}  // namespace
}  // namespace platform
