#include "platform/ui/ui_thread.h"

#include <QCoreApplication>
#include <QThread>
#include <deque>
#include <future>
#include <mutex>

namespace ui {
namespace {

/// The work that other threads wait for. Qt carries only the call to look in here, so all that the two threads share
/// is ordered by locks which the thread sanitizer can see.
class Errands {
public:
    void add(std::packaged_task<void()> errand)
    {
        const std::lock_guard lock(mutex_);
        waiting_.push_back(std::move(errand));
    }

    std::packaged_task<void()> takeFirst()
    {
        const std::lock_guard lock(mutex_);
        auto errand = std::move(waiting_.front());
        waiting_.pop_front();
        return errand;
    }

private:
    std::mutex mutex_;
    std::deque<std::packaged_task<void()>> waiting_;
} errands;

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

    std::packaged_task<void()> errand(std::cref(work));
    std::future<void> outcome = errand.get_future();
    errands.add(std::move(errand));
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [] { errands.takeFirst()(); }, Qt::QueuedConnection);
    outcome.get();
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
