#include "platform/ui/ui_thread.h"

#include <QCoreApplication>
#include <QThread>
#include <exception>
#include <mutex>

namespace ui {
namespace {

/// Qt orders the two threads already, but the thread sanitizer cannot see into Qt. This lock it can see.
void passTheTurn()
{
    static std::mutex handOver;
    const std::lock_guard lock(handOver);
}

struct Errand {
    const std::function<void()>& work;
    std::exception_ptr& failure;

    /// Runs on the waiting thread, once the work is done.
    ~Errand() { passTheTurn(); }

    void operator()() const
    {
        passTheTurn();
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        passTheTurn();
    }
};

}  // namespace

bool isUiThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return !application || QThread::currentThread() == application->thread();
}

void detail::runOnUiThread(const std::function<void()>& work)
{
    if (isUiThread())
        return work();

    std::exception_ptr failure;
    passTheTurn();
    QMetaObject::invokeMethod(QCoreApplication::instance(), Errand{work, failure}, Qt::BlockingQueuedConnection);
    if (failure)
        std::rethrow_exception(failure);
}

void postToUiThread(std::function<void()> work)
{
    if (QCoreApplication* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
    else
        work();
}

void repaintWindows()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace ui
