#pragma once

#include "comm/linkdesk/terminal/terminal_screen.h"

#include <QWidget>
#include <array>

namespace linkdesk {

/// Draws a text screen, in the font that the user's settings choose, and is exactly as large as the screen. Only the
/// cells that changed are drawn again: a transfer's progress changes a few of them many times a second.
class TAnsiEmu : public QWidget {
public:
    TAnsiEmu(TerminalScreen& screen, QWidget* parent);
    ~TAnsiEmu() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    /// Asks for the cells that differ from what was last asked for.
    void refresh();

    TerminalScreen& screen_;
    QSize cell_;
    std::array<std::array<TerminalCell, TerminalScreen::kColumns>, TerminalScreen::kRows> asked_;
};

}  // namespace linkdesk
