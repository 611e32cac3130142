/*
 * Draws a frame around one control and lets the left button drag it in steps of a grid. A press
 * stores the grip, each move shifts the frame, and the release clears the grip and fits the
 * control into the frame again.
 */
#include "formplayer/controls/move_control.h"

#include <QMouseEvent>
#include <QPainter>

namespace formdesk {
namespace {

constexpr QMargins kBorder(2, 2, 2, 2);
constexpr int kGripSize = 5;
constexpr int kGridStep = 8;

}  // namespace

TMoveControl::TMoveControl(const Component& component, QWidget& parent) : Wrapper(component, parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setFocus();
}

void TMoveControl::setControl(QWidget* control)
{
    // A control that contains the frame is refused, since fitting it would resize the frame's own
    // ancestor.
    control_ = control && !control->isAncestorOf(this) ? control : nullptr;
    fitControl();
}

void TMoveControl::fitControl()
{
    // A child is placed in the frame's coordinates, any other control in those of the frame's
    // parent.
    if (control_)
        control_->setGeometry((isAncestorOf(control_) ? rect() : geometry()) - kBorder);
}

void TMoveControl::mousePressEvent(QMouseEvent* event)
{
    const bool onInnerControl = control_ && control_->childAt(control_->mapFromGlobal(mapToGlobal(event->pos())));
    if (event->button() == Qt::LeftButton && !(event->modifiers() & Qt::ControlModifier) && !onInnerControl)
        grip_ = event->pos();
    update();
}

void TMoveControl::mouseMoveEvent(QMouseEvent* event)
{
    if (!grip_)
        return;
    const QPoint shift = event->pos() - *grip_;
    // The event's position is relative to the moving frame, so the remainder carries over: a shift
    // of 13 moves the frame 8 and leaves 5 for the next event.
    move(x() + shift.x() / kGridStep * kGridStep, y() + shift.y() / kGridStep * kGridStep);
}

void TMoveControl::mouseReleaseEvent(QMouseEvent* /*event*/)
{
    grip_.reset();
    fitControl();
    update();
}

void TMoveControl::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    if (grip_) {
        painter.setPen(Qt::blue);
        return painter.drawRect(rect().adjusted(1, 1, -2, -2));
    }
    for (int place = 0; place < 9; ++place) {
        // Places run through three rows of three: in a frame of 100 by 50, place 5 is at x 95, y
        // 22.
        const QPoint corner((width() - kGripSize) * (place % 3) / 2, (height() - kGripSize) * (place / 3) / 2);
        if (const bool centre = place == 4; !centre)
            painter.fillRect(QRect(corner, QSize(kGripSize, kGripSize)), Qt::black);
    }
}

}  // namespace formdesk
