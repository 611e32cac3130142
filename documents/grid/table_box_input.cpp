/*
 * Turns keys, mouse, wheel and scroll bars into moves of the pager or of the column focus. Row
 * moves end in `rowChanged()` and column moves in `focusColumn()`, and both set the scroll bars
 * again. The horizontal bar stands for the focused column, while the vertical one only gives
 * impulses. Marks are set on the focused row, so the focus must move there first.
 */
#include "documents/grid/table_box.h"
#include "kernel/data/tables/markers/marker.h"
#include "kernel/data/tables/table.h"
#include "platform/ui/hot_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScrollBar>

namespace docdesk {

void TTableBox::moveBy(int lines)
{
    pager_.moveBy(lines);
    rowChanged();
}

void TTableBox::keyPressEvent(QKeyEvent* event)
{
    // A key that neither handler takes stays unaccepted, and Qt offers it to the parent widget.
    event->setAccepted(handleKey(*event) || handleMarkKey(*event));
}

bool TTableBox::handleKey(const QKeyEvent& event)
{
    // Shift is masked out, so Shift+Down acts as Down.
    switch (ui::hotKeyOf(event) & ~ui::kShift) {
    case ui::key::kUp:
        moveBy(-1);
        return true;
    case ui::key::kDown:
        moveBy(1);
        return true;
    case ui::key::kPageUp:
        moveBy(-pager_.capacity());
        return true;
    case ui::key::kPageDown:
        moveBy(pager_.capacity());
        return true;
    case ui::kCtrl | ui::key::kPageUp:
        newTable();
        return true;
    case ui::kCtrl | ui::key::kPageDown:
        pager_.BottomTable();
        rowChanged();
        return true;
    case ui::key::kLeft:
        focusColumn(focusedColumn_ - 1, -1);
        return true;
    case ui::key::kRight:
        focusColumn(focusedColumn_ + 1, 1);
        return true;
    default:
        return false;
    }
}

bool TTableBox::handleMarkKey(const QKeyEvent& event)
{
    if (!currentMarker_ || getRange() == 0)
        return false;

    switch (ui::hotKeyOf(event) & ~ui::kShift) {
    case ui::key::kInsert:
        if (!markRecord())
            return false;
        // Repeated presses thus mark one row after another; the move also renders the new mark.
        moveBy(1);
        return true;
    case ui::kCtrl | 'A':
    case ui::key::kPadAdd:
        // Clearing first turns the inversion into marking all the filtered records.
        currentMarker_->clear();
        invertMarks();
        break;
    case ui::key::kPadMultiply:
        invertMarks();
        break;
    case ui::key::kPadSubtract:
        currentMarker_->clear();
        break;
    default:
        return false;
    }
    // The inversion has walked the table away, so it is brought back to the focused row before the
    // page is read again.
    pager_.returnToCurrent();
    curTable(contracts::Anchor::Focused);
    return true;
}

void TTableBox::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    const QPoint point = event->position().toPoint();
    if (mode_ == FocusMode::Cell) {
        int clicked = focusedColumn_;
        // The last listed column that starts at or before the point wins. With left edges 0, 80
        // and 200, a click at 150 takes the second and one at 900 the third.
        for (const ShownColumn& column : shownColumns())
            clicked = point.x() >= column.left ? column.index : clicked;
        focusColumn(clicked, 1);
    }

    // Must come before the marking, which acts on the focused row. A point in the header line
    // gives row -1.
    pager_.GoLine(rowAt(point.y()));
    if (event->modifiers().testFlag(Qt::ControlModifier))
        markRecord();
    rowChanged();
}

void TTableBox::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Qt reports a quick second click as a double click. Passing it on as a press keeps fast
    // Ctrl+clicks marking.
    if (event->button() != Qt::LeftButton || event->modifiers().testFlag(Qt::ControlModifier))
        return mousePressEvent(event);
    if (onAction && getRange() > 0)
        onAction();
}

void TTableBox::wheelEvent(QWheelEvent* event)
{
    // Small turns add up. With 3 lines a notch, a delta of 30 leaves -90 and moves nothing; a
    // second makes -180, which moves one line up and keeps -60.
    wheelRemainder_ -= event->angleDelta().y() * QApplication::wheelScrollLines();
    const int lines = wheelRemainder_ / QWheelEvent::DefaultDeltasPerStep;
    wheelRemainder_ %= QWheelEvent::DefaultDeltasPerStep;
    if (lines == 0)
        return;
    pager_.scrollBy(lines);
    rowChanged();
}

/// The vertical bar would spend a turn of the wheel on its thumb, which only springs back.
bool TTableBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != verticalScrollBar() || event->type() != QEvent::Wheel)
        return QAbstractScrollArea::eventFilter(watched, event);
    wheelEvent(static_cast<QWheelEvent*>(event));
    return true;
}

void TTableBox::focusInEvent(QFocusEvent* /*event*/)
{
    viewport()->update();
}

void TTableBox::focusOutEvent(QFocusEvent* /*event*/)
{
    viewport()->update();
}

void TTableBox::connectScrollBars()
{
    QScrollBar* vertical = verticalScrollBar();
    vertical->setPageStep(kThumbRange / 10);
    vertical->setContextMenuPolicy(Qt::NoContextMenu);
    vertical->installEventFilter(this);
    connect(vertical, &QScrollBar::actionTriggered, this, &TTableBox::scrollAction);
    connect(vertical, &QScrollBar::sliderMoved, this, &TTableBox::trackThumb);
    connect(vertical, &QScrollBar::sliderReleased, this, &TTableBox::setScrollRange);

    QScrollBar* horizontal = horizontalScrollBar();
    horizontal->setPageStep(1);
    connect(horizontal, &QScrollBar::actionTriggered, this, [this, horizontal] {
        // While this signal is emitted the bar's value is still the old one; only the slider
        // position is new. The direction lets the search skip unfocusable columns the way the user
        // is going.
        const int column = horizontal->sliderPosition();
        focusColumn(column, column < focusedColumn_ ? -1 : 1);
    });
}

void TTableBox::scrollAction(int action)
{
    setFocus(Qt::MouseFocusReason);
    switch (action) {
    case QScrollBar::SliderSingleStepSub:
        return moveBy(-1);
    case QScrollBar::SliderSingleStepAdd:
        return moveBy(1);
    case QScrollBar::SliderPageStepSub:
        return moveBy(-pager_.capacity());
    case QScrollBar::SliderPageStepAdd:
        return moveBy(pager_.capacity());
    case QScrollBar::SliderToMinimum:
        return newTable();
    case QScrollBar::SliderToMaximum:
        pager_.BottomTable();
        return rowChanged();
    default:
        // Other actions move no rows. Like the branches above, this puts the thumb back before Qt
        // takes its position as the value.
        return setScrollRange();
    }
}

void TTableBox::trackThumb(int position)
{
    // Each signal counts only the way since the previous one, and `thumb_` keeps the position for
    // the next.
    moveBy(linesForThumbMove(std::exchange(thumb_, position), position, table_.getRecNum()));
}

/// The box does not know where in the table it is, so the thumb is a lever that springs back to the middle.
void TTableBox::setScrollRange()
{
    QScrollBar* vertical = verticalScrollBar();
    vertical->setRange(0, getRange() > 0 ? kThumbRange : 0);
    // During a drag the thumb must stay under the mouse; `sliderReleased` calls this again to
    // bring it back.
    if (!vertical->isSliderDown()) {
        thumb_ = kThumbRest;
        vertical->setValue(kThumbRest);
    }

    int width = 0;
    for (int column = 0; column + 1 < getColCount(); ++column)
        width += getRealSize(column);
    const bool allInView = firstColumn_ == 0 && width + getRealSize(getColCount() - 1) <= viewport()->width();
    // One step for each column, from 0 to the last index. An empty range marks that there is
    // nothing to scroll to.
    horizontalScrollBar()->setRange(0, allInView ? 0 : std::max(getColCount() - 1, 0));
    // Setting the value does not emit `actionTriggered`, so this does not lead back into
    // `focusColumn()`.
    horizontalScrollBar()->setValue(focusedColumn_);
}

}  // namespace docdesk
