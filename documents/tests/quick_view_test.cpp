/*
 * Feeds marked-up lines to the quick view text and compares the resulting lines, written out as
 * plain strings by spelt. Also covers the change of encoding, the length limit and the colour
 * table.
 */
#include "documents/quickview/colors.h"
#include "documents/quickview/quick_view_text.h"
#include "platform/os/encoding.h"

#include <gtest/gtest.h>

namespace docdesk {
namespace {

/// Colours in braces, lines ended by "|".
std::string spelt(const QuickViewText& text)
{
    std::string all;
    for (const QuickViewText::Line& line : text.lines()) {
        for (const QuickViewText::Run& run : line)
            all += (run.color ? '{' + std::to_string(*run.color) + '}' : "") + run.text.toStdString();
        all += '|';
    }
    return all;
}

TEST(QuickView, ResolvesTheMarkup)
{
    // With a width of 4, only the line that starts with "&" is wrapped: its nine letters become 4
    // + 4 + 1. A "$" in front keeps the "&" as text and the line whole.
    const struct {
        std::string_view line, shown;
    } cases[] = {
        {"a~4b~Fc", "a{4}b{8}c|"},
        {"~ax~", "{0}x{0}|"},
        {"a`no`b`rest", "ab|"},
        {"$&whole\r\n", "&whole|"},
        {"&ab~1cdefghi", "ab{1}cd|efgh|i|"},
        {"&", ""},
        {"┌─Ёж"_dos, "┌─Ёж|"},
    };
    for (const auto& [line, shown] : cases) {
        QuickViewText text;
        text.AddLine(line);
        text.setWrapWidth(4);
        EXPECT_EQ(spelt(text), shown);
    }
}

TEST(QuickView, WindowsTextLastsUntilTheLinesAreRemoved)
{
    QuickViewText text;
    // This line switches the encoding and is not shown itself.
    text.AddLine("winmode");
    text.AddLine("Привет"_win.bytes());
    EXPECT_EQ(spelt(text), "Привет|");
    text.removeLines();
    text.AddLine("Привет"_dos);
    EXPECT_EQ(spelt(text), "Привет|");
}

TEST(QuickView, CutsALongDocumentShort)
{
    QuickViewText text;
    for (int line = 0; line < 5000; ++line)
        text.AddLine("x");
    // The last of the 1002 lines is the mark that says the text was cut.
    EXPECT_EQ(text.lines().size(), 1002U);
    EXPECT_TRUE(spelt(text).ends_with("x| ... ... ...|"));
}

TEST(QuickView, DosColoursHaveRedInTheLowByte)
{
    EXPECT_EQ(_DOS_To_RGB(1), 0x800000U);
    EXPECT_EQ(_DOS_To_RGB(12), 0x0000FFU);
    // A number outside the table gives black.
    EXPECT_EQ(_DOS_To_RGB(42), 0U);
}

}  // namespace
}  // namespace docdesk
