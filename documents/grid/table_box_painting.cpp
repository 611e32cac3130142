/*
 * Paints the cached page of a table: a header band, then one band of lineHeight() for each row, in
 * chosen colours or those of the widget's palette. paintEvent works out the shown columns once and
 * hands the same list to the header, the cells and the grid lines, so their left edges agree. The
 * header takes the first band, so row n starts at (n + 1) * lineHeight(). Text and images come
 * from page_ and the focused row from pager_, so the two must describe the same rows whenever a
 * paint arrives.
 */
#include "documents/grid/table_box.h"
#include "documents/quickview/colors.h"
#include "kernel/data/tables/markers/marker.h"
#include "platform/ui/text.h"

#include <QPainter>

namespace docdesk {

using contracts::BoxColor;

namespace {

constexpr int kCellPadding = 4;
constexpr int kRowPadding = 6;
constexpr int kImageMargin = 2;

}  // namespace

// The header, the rows and the image space all measure by this height. A font height of 16 gives
// 16 + 6 = 22 pixels.
int TTableBox::lineHeight() const
{
    return fontMetrics().height() + kRowPadding;
}

// A column's width counts characters as wide as the letter A. With an A of 8 pixels, a width of
// 10, images and a line height of 22, the result is 80 + 8 + 22 = 110. A missing or hidden column
// takes no room.
int TTableBox::getRealSize(int index) const
{
    const TViewCol* column = getCol(index);
    if (!column || !column->visible)
        return 0;
    const int imageWidth = column->images.empty() ? 0 : lineHeight();
    return fontMetrics().horizontalAdvance(u'A') * column->width + 2 * kCellPadding + imageWidth;
}

/// The last one takes the rest of the width.
std::vector<TTableBox::ShownColumn> TTableBox::shownColumns() const
{
    std::vector<ShownColumn> shown;
    int left = 0;
    // Stops at the first column that would start at or beyond the right edge, so one that is
    // merely cut by the edge is still listed.
    for (int index = firstColumn_; index < getColCount() && left < viewport()->width(); ++index) {
        if (columns_[index]->visible)
            left += shown.emplace_back(ShownColumn{index, left, getRealSize(index)}).width;
    }
    if (!shown.empty())
        shown.back().width = viewport()->width() - shown.back().left;
    return shown;
}

QColor TTableBox::color(BoxColor entry) const
{
    // An invalid colour means that none was chosen, and the palette decides. The entry serves as
    // an index, so chosenColors_ needs a slot for every entry that is asked for.
    if (const QColor& chosen = chosenColors_[static_cast<std::size_t>(entry)]; chosen.isValid())
        return chosen;

    switch (entry) {
    case BoxColor::Header:
    case BoxColor::Lines:
        return palette().color(QPalette::Button);
    case BoxColor::IdleFocus:
        return palette().color(QPalette::Button).darker(108);
    case BoxColor::Cell:
    case BoxColor::MarkedFocusText:
        return palette().color(QPalette::Base);
    case BoxColor::CellText:
        return palette().color(QPalette::Text);
    case BoxColor::Focus:
        return palette().color(QPalette::Highlight);
    case BoxColor::FocusText:
        return palette().color(QPalette::HighlightedText);
    case BoxColor::Marked:
        return kMarkedColor;
    case BoxColor::MarkedFocus:
        return kMarkedFocusColor;
    // HeaderText and IdleFocusText end here, as would a new entry without a case of its own.
    default:
        return palette().color(QPalette::ButtonText);
    }
}

/// The background and the text.
std::pair<QColor, QColor> TTableBox::cellColors(int row, int column) const
{
    // In row mode the whole current row is focused, otherwise just its cell in focusedColumn_.
    const bool focused = row == pager_.current() && (mode_ == FocusMode::Row || column == focusedColumn_);
    // A mark's own colours win over the focus colours, and they stay the same when the box loses
    // the keyboard focus.
    if (const auto& mark = page_[row].mark) {
        const auto background =
            static_cast<std::size_t>(focused ? core::ColorState::FocusedBackground : core::ColorState::Background);
        // The text colour is read from the slot right behind the background, so ColorState must
        // keep each background and its text next to each other, in this order.
        return {(*mark)[background], (*mark)[background + 1]};
    }
    if (!focused)
        return {color(BoxColor::Cell), color(BoxColor::CellText)};
    if (hasFocus())
        return {color(BoxColor::Focus), color(BoxColor::FocusText)};
    return {color(BoxColor::IdleFocus), color(BoxColor::IdleFocusText)};
}

void TTableBox::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(viewport());
    const QRect area = viewport()->rect();
    const std::vector<ShownColumn> shown = shownColumns();
    painter.fillRect(area, color(BoxColor::Cell));
    paintHeader(painter, shown);

    if (page_.empty()) {
        painter.setPen(color(BoxColor::CellText));
        // An empty page leaves one free band under the header: with a line height of 22 the
        // message starts at 44.
        painter.drawText(QRect(0, 2 * lineHeight(), area.width(), lineHeight()), Qt::AlignCenter, "Пусто");
        return;
    }

    for (int row = 0; row < std::ssize(page_); ++row) {
        for (const ShownColumn& column : shown)
            paintCell(painter, row, column);
    }
    if (mode_ == FocusMode::Row)
        return;

    // The lines come after the cells, whose backgrounds would otherwise cover them.
    painter.setPen(color(BoxColor::Lines));
    for (int row = 0; row < std::ssize(page_); ++row)
        painter.drawLine(0, (row + 2) * lineHeight() - 1, area.right(), (row + 2) * lineHeight() - 1);
    for (const ShownColumn& column : shown)
        painter.drawLine(column.left - 1, lineHeight(), column.left - 1, area.bottom());
}

void TTableBox::paintHeader(QPainter& painter, const std::vector<ShownColumn>& shown) const
{
    const QRect header(0, 0, viewport()->width(), lineHeight());
    QColor lineColor = color(BoxColor::HeaderText);
    lineColor.setAlphaF(0.25F);

    painter.fillRect(header, color(BoxColor::Header));
    for (const ShownColumn& column : shown) {
        const TViewCol& described = *columns_[column.index];
        // Set again for each column, because the separator below changes the pen.
        painter.setPen(color(BoxColor::HeaderText));
        paintText(painter, {column.left, 0, column.width, header.height()}, described, ui::toQString(described.title));
        painter.setPen(lineColor);
        // Ends one pixel above the bottom line: both are translucent, and where they crossed the
        // colour would be laid on twice.
        painter.drawLine(column.left - 1, 0, column.left - 1, header.bottom() - 1);
    }
    painter.setPen(lineColor);
    painter.drawLine(header.bottomLeft(), header.bottomRight());
}

void TTableBox::paintCell(QPainter& painter, int row, const ShownColumn& column) const
{
    const QRect area(column.left, (row + 1) * lineHeight(), column.width, lineHeight());
    // Cells are found by the column's index in the table, not by its place on the screen, so
    // hidden or scrolled columns shift nothing.
    const Cell& cell = page_[row].cells[column.index];
    const auto [background, text] = cellColors(row, column.index);

    painter.fillRect(area, background);
    // A line height of 22 leaves an image of 22 - 2 * 2 = 18 pixels, which fits the space that
    // paintText keeps free on its left.
    const int imageSize = area.height() - 2 * kImageMargin;
    cell.image.paint(&painter, area.left() + kCellPadding, area.top() + kImageMargin, imageSize, imageSize);
    painter.setPen(text);
    paintText(painter, area, *columns_[column.index], cell.text);
}

void TTableBox::paintText(QPainter& painter, QRect cell, const TViewCol& column, const QString& text) const
{
    // The image space is kept for the whole column, the header included, so titles and texts line
    // up even in rows without an image. The narrowed rectangle then sets the width at which the
    // text is cut.
    cell.adjust(kCellPadding + (column.images.empty() ? 0 : lineHeight()), 0, -kCellPadding, 0);
    const int alignment = column.rightAligned ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(cell, alignment | Qt::AlignVCenter | Qt::TextSingleLine,
                     fontMetrics().elidedText(text.trimmed(), Qt::ElideRight, cell.width()));
}

}  // namespace docdesk
