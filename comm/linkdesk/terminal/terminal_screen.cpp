/*
 * Keeps a grid of coloured cells and a cursor, and gathers changes until the outermost unlock
 * reports them through onRefresh. Changes to cells set a flag, while moving the cursor alone does
 * not.
 */
#include "comm/linkdesk/terminal/terminal_screen.h"

#include <algorithm>

namespace linkdesk {
namespace {

bool isOnScreen(int column, int row)
{
    return column >= 0 && column < TerminalScreen::kColumns && row >= 0 && row < TerminalScreen::kRows;
}

}  // namespace

WinText TerminalScreen::rowText(int row) const
{
    std::string text;
    for (const TerminalCell& cell : rows_.at(row))
        text += cell.character;
    // In a blank row the search gives npos, and adding 1 wraps it to 0, so the text is empty.
    return WinText::fromBytes(text.substr(0, text.find_last_not_of(' ') + 1));
}

void TerminalScreen::emu_Unlock()
{
    locks_ = std::max(locks_ - 1, 0);
    // The flag is cleared before the call, so a change made by the callback itself waits for a
    // later unlock.
    if (locks_ == 0 && std::exchange(changed_, false) && onRefresh)
        onRefresh();
}

void TerminalScreen::emu_SetCurPos(int column, int row)
{
    column_ = column;
    row_ = row;
}

void TerminalScreen::emu_ClearScreen()
{
    for (auto& row : rows_)
        row.fill(blank_);
    emu_SetCurPos(0, 0);
    emu_SetRefresh();
}

void TerminalScreen::emu_ScrollScreen()
{
    std::shift_left(rows_.begin(), rows_.end(), 1);
    rows_.back().fill(blank_);
    emu_SetRefresh();
}

void TerminalScreen::emu_DelLine(int row)
{
    if (!isOnScreen(column_, row))
        return;
    std::fill(rows_[row].begin() + column_, rows_[row].end(), blank_);
    emu_SetRefresh();
}

void TerminalScreen::emu_PutChar(int column, int row, std::uint8_t background, std::uint8_t foreground, char character)
{
    if (!isOnScreen(column, row))
        return;
    rows_[row][column] = {character, foreground, background};
    emu_SetRefresh();
}

void TerminalScreen::emu_PutNextChar(char character)
{
    emu_Lock();
    // The column may rest at 80: the eightieth character leaves it there, and only the next one
    // wraps.
    if (column_ >= kColumns)
        emu_SetCurPos(0, row_ + 1);
    if (row_ >= kRows) {
        emu_ScrollScreen();
        row_ = kRows - 1;
    }
    emu_PutChar(column_++, row_, blank_.background, blank_.foreground, character);
    emu_Unlock();
}

void TerminalScreen::emu_PutString(const WinText& text)
{
    emu_Lock();
    for (const char character : text.bytes())
        emu_PutNextChar(character);
    // Marks the row as full. After exactly 80 characters this changes nothing, so no blank row
    // appears.
    column_ = kColumns;
    emu_Unlock();
}

}  // namespace linkdesk
