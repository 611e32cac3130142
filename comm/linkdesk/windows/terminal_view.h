#pragma once

#include <QWidget>

namespace linkdesk {

class TerminalScreen;

/// Draws a text screen, in the font that the user's settings choose, and is exactly as large as the screen.
class TAnsiEmu : public QWidget {
public:
    TAnsiEmu(TerminalScreen& screen, QWidget* parent);
    ~TAnsiEmu() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TerminalScreen& screen_;
    QSize cell_;
};

}  // namespace linkdesk
