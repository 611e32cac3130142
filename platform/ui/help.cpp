/*
 * Keeps each topic number as a dynamic property of its widget and lets one application-wide event
 * filter turn F1 into a call of the viewer. The search for a topic starts at the window's focused
 * widget and climbs through its parents.
 */
#include "platform/ui/help.h"

#include "platform/ui/hot_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace ui {
namespace {

constexpr char kTopicProperty[] = "helpTopic";

// An unset property reads as 0, which sends the search on to the parent. It stops at a window, so
// parentWidget() is asked only of widgets that have one.
int topicOf(const QWidget& control)
{
    const int topic = control.property(kTopicProperty).toInt();
    return topic != 0 || control.isWindow() ? topic : topicOf(*control.parentWidget());
}

class HelpKey : public QObject {
public:
    HelpKey() : QObject(qApp) { qApp->installEventFilter(this); }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !receiver->isWidgetType())
            return false;

        // A key reaches the window itself only when no control wanted it.
        const auto* window = static_cast<QWidget*>(receiver);
        // The comparison includes modifiers, so Shift+F1 is not taken.
        if (!window->isWindow() || hotKeyOf(*static_cast<QKeyEvent*>(event)) != key::f(1))
            return false;
        const int topic = topicOf(window->focusWidget() ? *window->focusWidget() : *window);
        if (topic != 0)
            showHelp(topic);
        return topic != 0;
    }

    std::function<void(int)> viewer;
};

// Becomes null when the application deletes the filter.
QPointer<HelpKey> helpKey;

}  // namespace

void setHelpTopic(QWidget& control, int topic)
{
    control.setProperty(kTopicProperty, topic);
}

void setHelpViewer(std::function<void(int)> viewer)
{
    if (!helpKey)
        helpKey = new HelpKey;
    helpKey->viewer = std::move(viewer);
}

void showHelp(int topic)
{
    if (helpKey && helpKey->viewer)
        helpKey->viewer(topic);
}

}  // namespace ui
