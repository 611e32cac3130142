#include "shell/controls/exit_check.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPointer>
#include <QPushButton>
#include <QScopedValueRollback>

namespace controls {
namespace {

bool isCancelButton(QObject* object)
{
    const auto* box = object ? qobject_cast<QDialogButtonBox*>(object->parent()) : nullptr;
    return box && box->buttonRole(qobject_cast<QAbstractButton*>(object)) == QDialogButtonBox::RejectRole;
}

class ExitWatcher : public QObject {
public:
    static ExitWatcher& instance()
    {
        static QPointer<ExitWatcher> watcher;
        if (!watcher)
            watcher = new ExitWatcher;
        return *watcher;
    }

    void watch(QWidget& control, std::function<bool()> mayLeave)
    {
        if (checks_.insert_or_assign(&control, std::move(mayLeave)).second)
            connect(&control, &QObject::destroyed, this, [this](QObject* gone) { checks_.erase(gone); });
    }

    void focusUnchecked(QWidget& control)
    {
        const QScopedValueRollback quiet(ignoring_, true);
        control.setFocus();
    }

private:
    ExitWatcher() : QObject(qApp)
    {
        connect(qApp, &QApplication::focusChanged, this, &ExitWatcher::noteExit);
        qApp->installEventFilter(this);
    }

    void noteExit(QWidget* from, QWidget* to)
    {
        if (ignoring_ || left_ || !from || !to || from->window() != to->window())
            return;
        for (QWidget* control = from; !control->isAncestorOf(to); control = control->parentWidget()) {
            if (checks_.contains(control)) {
                left_ = control;
                focused_ = from;
                QMetaObject::invokeMethod(
                    this, [this] { runCheck(); }, Qt::QueuedConnection);
                return;
            }
        }
    }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        const bool click = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
        if (!left_ || !(click || type == QEvent::KeyPress))
            return false;
        if (click && isCancelButton(receiver))
            left_.clear();
        const QPointer<QObject> alive(receiver);
        return !runCheck() || !alive;
    }

    bool runCheck()
    {
        const QPointer<QWidget> control = std::exchange(left_, nullptr);
        const QPointer<QWidget> focused = focused_;
        if (!control || !control->isVisible() || !control->isEnabled())
            return true;
        if (const std::function<bool()> mayLeave = checks_.at(control); mayLeave())
            return true;
        if (focused)
            focusUnchecked(*focused);
        return false;
    }

    std::unordered_map<const QObject*, std::function<bool()>> checks_;
    QPointer<QWidget> left_;     // waits for its check
    QPointer<QWidget> focused_;  // the part of it that had the focus
    bool ignoring_ = false;
};

}  // namespace

void checkOnExit(QWidget& control, std::function<bool()> mayLeave)
{
    ExitWatcher::instance().watch(control, std::move(mayLeave));
}

void focusUnchecked(QWidget& control)
{
    ExitWatcher::instance().focusUnchecked(control);
}

}  // namespace controls
