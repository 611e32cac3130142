/*
 * Swallows key presses other than a few navigation keys before a list can act on them.
 * chooseByArrowsOnly puts one filter on the widget and, for a drop-down, a second one on its popup
 * view.
 */
#include "platform/ui/arrow_choice.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QKeyEvent>

namespace ui {
namespace {

class ArrowsOnly final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        // Only the key counts, not its modifiers, so Ctrl+Down passes as Down does. Returning
        // false hands the event on to the list; true ends it here, which stops Home, End and
        // letters.
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_F1:
        case Qt::Key_F4:
        case Qt::Key_Space:
            return false;
        default:
            return true;
        }
    }
};

}  // namespace

void chooseByArrowsOnly(QWidget& list)
{
    list.installEventFilter(new ArrowsOnly(&list));
    // The open drop-down is a list of its own, which would otherwise search by the typed letters.
    if (auto* box = qobject_cast<QComboBox*>(&list))
        box->view()->installEventFilter(new ArrowsOnly(box->view()));
}

}  // namespace ui
