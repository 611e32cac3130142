/*
 * Checks the DOS and Windows code page conversions against iconv as an outside authority, then the
 * literals, the pairing between the two pages and `formatText`, which works on such bytes.
 * Expected texts are mostly written as `_dos` and `_win` literals, so the other tests lean on the
 * one that compares literals with raw bytes.
 */
#include "platform/os/encoding.h"
#include "platform/os/format_text.h"

#include <gtest/gtest.h>
#include <iconv.h>

namespace platform {
namespace {

std::string viaIconv(std::string bytes, const char* codePage)
{
    // A character of these code pages takes at most three bytes in UTF-8, so the buffer cannot run
    // out.
    std::string utf8(bytes.size() * 3, '\0');
    char *in = bytes.data(), *out = utf8.data();
    std::size_t inLeft = bytes.size(), outLeft = utf8.size();
    const iconv_t converter = iconv_open("UTF-8", codePage);
    iconv(converter, &in, &inLeft, &out, &outLeft);
    iconv_close(converter);
    return utf8.substr(0, utf8.size() - outLeft);
}

TEST(Encoding, AgreesWithThePublishedCodePages)
{
    std::string bytes;
    for (int code = 1; code < 256; ++code)
        bytes += static_cast<char>(code);
    EXPECT_EQ(toUtf8(bytes), viaIconv(bytes, "CP866"));
    EXPECT_EQ(dosFromUtf8(toUtf8(bytes)), bytes);

    std::erase(bytes, '\x98');  // unassigned in cp1251
    const WinText text = WinText::fromBytes(bytes);
    EXPECT_EQ(toUtf8(text), viaIconv(bytes, "CP1251"));
    EXPECT_EQ(winFromUtf8(toUtf8(text)), text);
}

TEST(Encoding, NeverReadsMalformedUtf8AsASeparator)
{
    EXPECT_EQ(dosFromUtf8("a\xC0\xAF€\xD0/"), "a???\?/");
}

TEST(Encoding, LiteralsAreConvertedAtCompileTime)
{
    static_assert("Яё1"_dos == "\x9F\xF1\x31");
    EXPECT_EQ("Яё№"_win.bytes(), "\xDF\xB8\xB9");
    EXPECT_EQ("а"_dos + std::string("-") + "б"_dos + "в"_dos, "а-бв"_dos);
    EXPECT_EQ("а"_dos + "б"_dos + "!", "аб!"_dos);
}

TEST(Encoding, PairsCharactersThatTheOtherCodePageLacks)
{
    EXPECT_EQ(DOS2WIN("Ёжик яр №1"_dos), "Ёжик яр №1"_win);
    EXPECT_EQ(WIN2DOS("Ёжик яр №1"_win), "Ёжик яр N1"_dos);
    EXPECT_EQ(DOSCODE('\xB9'), '\xFC');
    EXPECT_EQ(WIN2DOS("«"_win), "\xDB");
    // Quotes and dashes survive the round trip, but the degree sign comes back as "Ё".
    EXPECT_EQ(DOS2WIN(WIN2DOS("«Заря» — °"_win)), "«Заря» — Ё"_win);
}

TEST(FormatText, CountsBytesAndKeepsTheWidthOfNumbers)
{
    // These three letters are also one well-formed UTF-8 character.
    EXPECT_EQ(formatText("[%-5s|%.2s]", "саа"_dos, "саа"_dos), "[саа  |са]"_dos);
    // An `l` here means 32 bits: -2 gives eight digits, not sixteen.
    EXPECT_EQ(formatText("%08lx %05ld %c%% %.2f", -2, std::int16_t{42}, '\xEF', 1.5), "fffffffe 00042 я% 1.50"_dos);
    EXPECT_EQ(formatText("Файл %s [%lu]"_win, "ключей"_win, std::size_t{7}), "Файл ключей [7]"_win);
}

TEST(FormatText, ReturnsAPatternThatDoesNotFit)
{
    EXPECT_EQ(formatText("%s %s", "one"), "%s %s");
    EXPECT_EQ(formatText("%n", 1), "%n");
}

}  // namespace
}  // namespace platform
