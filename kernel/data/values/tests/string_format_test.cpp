/*
 * Checks the picture formatter through its results, its refusals and what it reports about a
 * picture. The first tests format values in one call, either with sformat or with sFormat, whose
 * result can be absent. The last one sets a picture and then reads the state that setFormat left
 * in the object.
 */
#include "kernel/data/values/string_format.h"
#include "platform/os/encoding.h"

#include <gtest/gtest.h>

namespace core {
namespace {

TEST(StringFormat, FillsPicturesFromTheRight)
{
    const struct {
        std::string_view picture, value, result;
        // Zero unless a case gives it. With width 2 the side that is cut shows: `~i10` keeps the
        // last digits of 123 and gives 23, while `i10` keeps the first and gives 12.
        int width = 0;
    } cases[] = {
        {"~m=2", "1234567", "12,345=67"},
        {"~m=2", "-5", "-0=05"},
        {"~m=2", "-12345", "-123=45"},
        {"~m=2", "123.45", "123=45"},
        {"~m-2", "100000000", "1,000,000-00"},
        {"~f10.2", "123.456", "123.45"},
        {"~f10.2", "123", "123.00"},
        {"~f10.2", "-1.5", "-1.50"},
        {"99999", "00123", "123"},
        {"&99999", "00123", "00123"},
        {"[99999]", "123", "00123"},
        {"[88888]", "123", "  123"},
        {"{99,}9", "1234567", "12,34,56,7"},
        {"d.", "01022003", "01.02.2003"},
        {"d.", "", "  .  .    "},
        {"t:", "123456", "12:34:56"},
        {"R5", "abcdefg", "CDEFG"},
        {"R", "апрЯ"_dos, "АПРЯ"_dos},
        {"r", "АПРя"_dos, "апря"_dos},
        {"AAAA", "a_1-b", "a_1b"},
        {"{#}", "007 x", "007 x"},
        {"~i10", "", "0"},
        {"~i10", "123", "23", 2},
        {"i10", "123", "12", 2},
        {"9{}9{,}", "12", "12,"},  // groups without data do not repeat
    };
    for (const auto& [picture, value, result, width] : cases)
        EXPECT_EQ(sformat(value, picture, width), result) << picture << " of " << value;
}

TEST(StringFormat, CountsWithoutThePadding)
{
    const auto formatted = StringFormat().sFormat("42", "~u5", 8);
    // Must stop the test on failure, because the next lines dereference the result.
    ASSERT_TRUE(formatted);
    EXPECT_EQ(formatted->text, "      42");
    // The text is 8 wide, six blanks and then "42", but only the two digits count as produced.
    EXPECT_EQ(formatted->produced, 2);
}

TEST(StringFormat, RefusesInvalidPictures)
{
    // The loop below makes this one picture of 1 + 33 * 3 = 100 characters, which must be refused
    // like the others.
    std::string swaps = "9";
    for (int count = 0; count < 33; ++count)
        swaps += "!ab";
    const std::string pictures[] = {"",       "99^99", "(99)", "|99|", "[|9]", "9@9",   "~9~", "*9*",
                                    "{9}{9}", "[9]]",  "[9",   "{9",   "{*9}", "[{9}]", swaps, "x99999999999"};
    for (const std::string& picture : pictures)
        EXPECT_FALSE(StringFormat().sFormat("1", picture, 0)) << picture;
}

TEST(StringFormat, DescribesThePictureToAnInputField)
{
    StringFormat format;
    ASSERT_TRUE(format.setFormat("~m=2"));
    // The short form has been expanded here, and the layout below describes this longer picture.
    // Its 9s explain the 8 data positions: three in the braces, two after them and three in the
    // brackets.
    EXPECT_EQ(format.picture(), "~*{999,}99[9@=(99@)]");
    // What isSwap returns for a character serves as the index into swaps().
    EXPECT_EQ(format.swaps().at(format.isSwap('$')).meant, '.');

    const PictureLayout& layout = format.layout();
    EXPECT_EQ(layout.dataPositions, 8);
    EXPECT_EQ(layout.positions, 11);
    EXPECT_EQ(layout.requiredPositions, 4);
    EXPECT_EQ(layout.repeatPositions, 3);
    EXPECT_EQ(layout.signPosition, 0);
    EXPECT_EQ(layout.decimals, -1);
    EXPECT_TRUE(layout.rightAligned && layout.endsInSegment && layout.hasOptionalData);

    // Sets a second picture on the same object, so the queries that follow must answer for this
    // one.
    ASSERT_TRUE(format.setFormat("[9|9|9]"));
    EXPECT_TRUE(format.isBlocked(3));
    EXPECT_FALSE(format.isBlocked(5));
}

}  // namespace
}  // namespace core
