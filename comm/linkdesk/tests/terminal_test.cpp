/*
 * Feeds escape sequences to an AnsiInterpreter and compares the cells of its TerminalScreen, then
 * drives a screen directly to check scrolling and repainting.
 */
#include "comm/linkdesk/terminal/ansi_interpreter.h"
#include "platform/os/encoding.h"

#include <gtest/gtest.h>

namespace linkdesk {
namespace {

std::string rowText(const TerminalScreen& screen, int row)
{
    return platform::toUtf8(screen.rowText(row));
}

TEST(Terminal, PlacesText)
{
    // Rows count from 0, positions in the sequences from 1. "\033[99;99f" stops at the last cell,
    // column 79 of row 24; two steps back give column 77, hence 77 spaces before the x. The cases
    // also fix that 2J clears the screen while J and 1J leave the text.
    const struct {
        std::string text;
        int row;
        std::string shown;
    } cases[] = {
        {"Привет"_dos, 0, "Привет"},
        {"  0%\b\b\b\b100%\r>", 0, ">00%"},
        {"a\tb", 0, "a      b"},
        {"\033[5;10Hx", 4, "         x"},
        {"\033[99;99f\033[2Dx", 24, std::string(77, ' ') + "x"},
        {"ab\033[Hx\033[3Hy", 0, "abxy"},
        {"\n\n\033[99Ax\033[0Cy\033[1;1Cz", 0, "x yz"},
        {"\033[Bx", 1, "x"},
        {"old\033[2Jx", 0, "x"},
        {"old\033[J\033[1Jx", 0, "oldx"},
        {"abcdef\033[3D\033[1K\033[C\033[K", 0, "abcd"},
        {"a\033[sbc\033[uX\033[uY", 0, "aXY"},
        {"\033[1;2;3;4;5m", 0, ";5m"},
        {"\033[12345678901234567m", 0, "7m"},
        {"\033[=7da\033[=1m\033[d\033[1=", 0, "amd="},
        {"\033xy[1mz", 0, "xyz"},
        {std::string(81, 'x'), 1, "x"},
        {"gone\nkept" + std::string(24, '\n'), 0, "kept"},
    };
    for (const auto& [text, row, shown] : cases) {
        TerminalScreen screen;
        AnsiInterpreter(screen).print(text);
        EXPECT_EQ(rowText(screen, row), shown) << platform::toUtf8(text);
    }
}

TEST(Terminal, ColoursText)
{
    // The expected number is a DOS attribute, background in the high four bits. For "5;44;31" ANSI
    // blue 4 becomes 1, blink adds 8, and ANSI red 1 becomes 4: 0x94.
    const std::pair<std::string, int> cases[] = {
        {"\033[1m\033[33m", 14}, {"\033[1;33m\033[0m", 7}, {"\033[5;44;31m", 0x94},
        {"\033[1;7m", 0x78},     {"\033[42;8m", 0x22},     {"\033[1m\033[m\033[99m", 15},
    };
    for (const auto& [text, attribute] : cases) {
        TerminalScreen screen;
        AnsiInterpreter(screen).print(text + "x");
        EXPECT_EQ(screen.cell(0, 0).background << 4 | screen.cell(0, 0).foreground, attribute) << text.substr(1);
    }
}

TEST(Terminal, ScrollsOnlyForTheNextCharacterAndRepaintsOncePerBatch)
{
    TerminalScreen screen;
    int repaints = 0;
    screen.onRefresh = [&] { ++repaints; };

    screen.emu_Lock();
    // The last cell of the screen: 'a' fills it without a scroll. "bc" and 'd' then scroll once
    // each, which takes 'a' from row 24 to row 22.
    screen.emu_SetCurPos(79, 24);
    screen.emu_PutNextChar('a');
    EXPECT_EQ(screen.cell(79, 24).character, 'a');
    screen.emu_PutString("bc"_win);
    screen.emu_PutNextChar('d');
    EXPECT_EQ(repaints, 0);
    screen.emu_Unlock();

    EXPECT_EQ(repaints, 1);
    EXPECT_EQ(screen.cell(79, 22).character, 'a');
    EXPECT_EQ(rowText(screen, 23), "bc");
    EXPECT_EQ(rowText(screen, 24), "d");
}

}  // namespace
}  // namespace linkdesk
