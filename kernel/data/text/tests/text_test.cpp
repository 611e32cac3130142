/*
 * Checks the text helpers with small inputs placed at their limits: characters next to the letter
 * ranges, lines exactly as long as the width, and items between repeated delimiters. Recoding to
 * KOI8 is compared with the system's iconv.
 */
#include "kernel/data/text/text.h"

#include "kernel/data/text/line_param.h"
#include "kernel/data/text/recode.h"
#include "platform/os/encoding.h"
#include "platform/os/process.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(Text, IsTrimmedAndFolded)
{
    // The characters { and ` stand just outside a to z, as [ and @ do for A to Z, so a range one
    // too wide would show.
    EXPECT_EQ(strUpper("az-я{`"_dos), std::string("AZ-я{`"_dos));
    EXPECT_EQ(strLower("AZ-Я[@"_dos), std::string("az-Я[@"_dos));
    EXPECT_EQ(getStripStr("р/с 40_702, Ooo"_dos), std::string("РС40_702OOO"_dos));
    // Only blanks are stripped here; a tab stops it.
    EXPECT_EQ(stripLeft("  \ta "), "\ta ");
    EXPECT_EQ(stripRight(" a\t  "), " a\t");
    EXPECT_EQ(stripRight("   "), "");
    EXPECT_FALSE(notEmpty("  "));
    EXPECT_EQ(delLineEnd("a\nb\r\n\n"), "a\nb");
    EXPECT_EQ(removeCRLF("a\nb\r\n"), "ab");
    // The limit counts source characters: the first 11 end at "cd", and the result is shorter
    // because runs of line ends and blanks shrink.
    EXPECT_EQ(copyCut("a \r\n  \nb\ncdef", 11), "a  b cd");
}

TEST(Text, WrapsAtBlanks)
{
    const struct {
        std::string_view text;
        std::size_t width, maximum;
        std::string_view wrapped;
    } cases[] = {
        {"one two three", 10, 99, "one two\r\nthree"},
        {"one\r\ntwo", 20, 99, "one  two"},
        {"four three", 10, 99, "four\r\nthree"},  // exactly as long as the width
        {"abcdefgh", 3, 99, "abc\r\ndef\r\ngh"},
        {"one two three", 10, 5, "one t"},
        {"one two three", 10, 9, "one two"},
        {"one two three", 10, 10, "one two\r\nt"},
        {"ab", 0, 99, "a\r\nb"},
    };
    for (const auto& [text, width, maximum, wrapped] : cases)
        EXPECT_EQ(copyCRLF(text, width, maximum), wrapped);
    // A blank at position 0 is no place to break, so the full width is returned.
    EXPECT_EQ(findSpace(" abcdef", 4), 4U);
}

TEST(Text, SplitsIntoItems)
{
    const struct {
        int index;
        std::string_view delimiters, item, rest;
    } cases[] = {
        {0, ",", "a b ", "a b ,, c\td,"}, {1, ",", "c\td", "c\td,"}, {2, ",", "", ""}, {-1, ",", "", ""},
        {2, ", ", "c", "c\td,"},
    };
    for (const auto& [index, delimiters, item, rest] : cases) {
        EXPECT_EQ(getLineParam(" ,a b ,, c\td,", index, delimiters), item);
        EXPECT_EQ(getLineRest(" ,a b ,, c\td,", index, delimiters), rest);
    }
}

TEST(Recode, Koi8AgreesWithIconv)
{
    const std::string_view dos = getCodeStr(Alphabet::Dos);
    // The first 64 characters are the letters that KOI8 pairs; Ё lies beyond them and therefore
    // stays unchanged below.
    const std::string letters(dos.substr(0, 64));
    const auto iconv =
        platform::runProcess(platform::shellCommand("printf " + letters + " | iconv -f UTF-8 -t KOI8-R"));
    EXPECT_EQ(recodeStr(letters, dos, getCodeStr(Alphabet::Koi8)), iconv.value().output);
    EXPECT_EQ(recodeStr("Ё1"_dos, dos, getCodeStr(Alphabet::Koi8)), std::string("Ё1"_dos));
    EXPECT_EQ(recodeStr("Ёж"_dos, dos, getCodeStr(Alphabet::Windows)), ("Ёж"_win).bytes());
}

}  // namespace
}  // namespace core
