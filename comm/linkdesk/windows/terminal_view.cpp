#include "comm/linkdesk/windows/terminal_view.h"

#include "account/user.h"
#include "comm/linkdesk/terminal/terminal_screen.h"
#include "platform/ui/application.h"
#include "platform/ui/dos_colors.h"
#include "platform/ui/fixed_font.h"
#include "platform/ui/text.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

namespace linkdesk {
namespace {

QFont terminalFont(int screenWidth)
{
    const int usualSize = screenWidth < 800 ? 9 : screenWidth < 1024 ? 10 : 12;
    const int chosenSize = account::settingNumber("Interface", "SeansFontSize");
    QFont font = ui::monospacedFont(chosenSize > 0 ? chosenSize : usualSize);
    if (const std::string name = account::settingText("Interface", "SeansFontName"); !name.empty())
        font.setFamilies({ui::toQString(name)});
    return ui::withFixedPitch(font);
}

QColor colorOf(std::size_t number)
{
    return ui::kDosColors[std::min(number, ui::kDosColors.size() - 1)];
}

}  // namespace

TAnsiEmu::TAnsiEmu(TerminalScreen& screen, QWidget* parent) : QWidget(parent), screen_(screen)
{
    setFont(terminalFont(this->screen()->size().width()));
    cell_ = QSize(fontMetrics().horizontalAdvance('0'), fontMetrics().height()).expandedTo({1, 1});
    setFixedSize(cell_.width() * TerminalScreen::kColumns, cell_.height() * TerminalScreen::kRows);
    setAttribute(Qt::WA_OpaquePaintEvent);
    screen_.emu_ClearScreen();
    for (int row = 0; row < TerminalScreen::kRows; ++row)
        for (int column = 0; column < TerminalScreen::kColumns; ++column)
            asked_[row][column] = screen_.cell(column, row);
    screen_.onRefresh = [this] { refresh(); };
}

TAnsiEmu::~TAnsiEmu()
{
    screen_.onRefresh = nullptr;
}

void TAnsiEmu::refresh()
{
    for (int row = 0; row < TerminalScreen::kRows; ++row) {
        int first = TerminalScreen::kColumns;
        int last = -1;
        for (int column = 0; column < TerminalScreen::kColumns; ++column) {
            TerminalCell& asked = asked_[row][column];
            if (asked == screen_.cell(column, row))
                continue;
            asked = screen_.cell(column, row);
            first = std::min(first, column);
            last = column;
        }
        if (last >= 0)
            update(first * cell_.width(), row * cell_.height(), (last - first + 1) * cell_.width(), cell_.height());
    }
}

void TAnsiEmu::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const int ascent = fontMetrics().ascent();
    for (const QRect& part : event->region()) {
        const QRect area = part & rect();
        for (int row = area.top() / cell_.height(); row <= area.bottom() / cell_.height(); ++row) {
            for (int column = area.left() / cell_.width(); column <= area.right() / cell_.width(); ++column) {
                const TerminalCell& cell = screen_.cell(column, row);
                const QPoint corner(column * cell_.width(), row * cell_.height());
                painter.fillRect(QRect(corner, cell_), colorOf(cell.background));
                if (static_cast<unsigned char>(cell.character) <= ' ')
                    continue;
                painter.setPen(colorOf(cell.foreground));
                painter.drawText(corner + QPoint(0, ascent), ui::toQString(WinText::fromBytes({&cell.character, 1})));
            }
        }
    }
}

}  // namespace linkdesk
