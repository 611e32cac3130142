/*
 * Calls the handlers named in a control's design when matching Qt events arrive.
 * watchDesignedEvents makes a Binding for each named event. The Binding filters the events of the
 * whole application, finds the control to which the receiver belongs and queues run, so that the
 * handler starts after Qt has delivered the event.
 */
#include "formplayer/designed_events.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMouseEvent>

namespace formdesk {
namespace {

constexpr struct {
    std::string_view property;
    QEvent::Type type;
} kEvents[] = {
    {"OnEnter", QEvent::FocusIn},
    {"OnKeyDown", QEvent::KeyPress},
    {"OnKeyUp", QEvent::KeyRelease},
    {"OnMouseDown", QEvent::MouseButtonPress},
    {"OnMouseMove", QEvent::MouseMove},
    {"OnClick", QEvent::MouseButtonRelease},
    {"OnMouseUp", QEvent::MouseButtonRelease},
    {"OnDblClick", QEvent::MouseButtonDblClick},
    {"OnResize", QEvent::Resize},
};

// For these controls a mouse release is not taken as OnClick; their other events are bound as
// usual.
bool reportsClicks(FormControl& control)
{
    return qobject_cast<QAbstractButton*>(&control.widget()) || qobject_cast<QComboBox*>(&control.widget()) ||
           !control.innerButtons().empty();
}

/// A memo's or a list's events go to its inner widgets.
const FormControl* controlOf(QObject* part)
{
    // Stops at the nearest control, so a panel does not answer for the controls inside it. The
    // result is null when there is none.
    while (part && !dynamic_cast<FormControl*>(part))
        part = part->parent();
    return dynamic_cast<FormControl*>(part);
}

/// Coming back from a message or from another program is not entering the control.
bool isReturn(const QEvent& event)
{
    // The type must be known before the cast below.
    if (event.type() != QEvent::FocusIn)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent&>(event).reason();
    return reason == Qt::PopupFocusReason || reason == Qt::ActiveWindowFocusReason;
}

class Binding : public QObject {
public:
    Binding(FormControl& control, QEvent::Type type, std::function<void()> handler)
        : QObject(&control.widget()), control_(control), type_(type), handler_(std::move(handler))
    {
        // A filter on the control alone would miss the events of its inner widgets.
        qApp->installEventFilter(this);
    }

private:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        // An event that climbs from an inner widget to the control passes here twice.
        if (event->type() == type_ && !pending_ && !isReturn(*event) && controlOf(receiver) == &control_ && isInUse()) {
            // Until run clears this, further events fold into the same call: five mouse moves
            // before it raise the handler once.
            pending_ = true;
            QMetaObject::invokeMethod(this, &Binding::run, Qt::QueuedConnection);
        }
        return false;
    }

    /// Commands act on the page that is on top.
    [[nodiscard]] bool isInUse() const
    {
        const QWidget* top = QApplication::activeModalWidget();
        return control_.widget().isVisible() && (!top || top == control_.widget().window());
    }

    void run()
    {
        // Cleared before the handler, which may run an event loop of its own, so that new events
        // can be queued meanwhile.
        pending_ = false;
        // Checked again, as the control may have been hidden or a modal window opened since the
        // event.
        if (isInUse())
            handler_();
    }

    FormControl& control_;
    QEvent::Type type_;
    std::function<void()> handler_;
    bool pending_ = false;
};

}  // namespace

void watchDesignedEvents(FormControl& control, std::function<void(std::string_view handler)> raise)
{
    for (const auto& [property, type] : kEvents) {
        // A view, not a copy: the text behind it must outlive the Binding.
        const std::string_view handler = control.design[property].identifier();
        // The control's widget is the parent of the Binding and deletes it.
        if (!handler.empty() && !(property == "OnClick" && reportsClicks(control)))
            new Binding(control, type, [raise, handler] { raise(handler); });
    }
}

}  // namespace formdesk
