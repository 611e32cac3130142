#pragma once

#include "platform/os/encoding.h"

#include <array>
#include <cstdint>
#include <functional>

namespace linkdesk {

struct TerminalCell {
    char character = ' ';  ///< cp1251
    std::uint8_t foreground = 7;
    std::uint8_t background = 0;

    friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

/// The characters and colours of the session window's text screen. Columns and rows count from 0.
class TerminalScreen {
public:
    static constexpr int kColumns = 80;
    static constexpr int kRows = 25;

    /// Called by the outermost emu_Unlock when something has changed.
    std::function<void()> onRefresh;

    void emu_Lock() { ++locks_; }
    void emu_Unlock();
    void emu_SetRefresh() { changed_ = true; }

    void emu_SetCurPos(int column, int row);

    /// The colours for clearing and for emu_PutNextChar.
    void emu_SetColor(std::uint8_t foreground, std::uint8_t background) { blank_ = {' ', foreground, background}; }

    /// Also homes the cursor.
    void emu_ClearScreen();
    void emu_ScrollScreen();

    /// Clears the row from the cursor's column on.
    void emu_DelLine(int row);

    /// A place outside the screen is ignored.
    void emu_PutChar(int column, int row, std::uint8_t background, std::uint8_t foreground, char character);

    /// Wraps and scrolls before the character, if need be.
    void emu_PutNextChar(char character);

    /// What follows begins a new row.
    void emu_PutString(const WinText& text);

    [[nodiscard]] const TerminalCell& cell(int column, int row) const { return rows_.at(row).at(column); }

    /// The characters of a row, without the blanks at its end.
    [[nodiscard]] WinText rowText(int row) const;

private:
    std::array<std::array<TerminalCell, kColumns>, kRows> rows_{};
    TerminalCell blank_;
    int column_ = 0;
    int row_ = 0;
    int locks_ = 0;
    bool changed_ = false;
};

}  // namespace linkdesk
