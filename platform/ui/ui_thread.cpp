#include "platform/ui/ui_thread.h"

#include <QCoreApplication>
#include <QThread>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

namespace ui {
namespace {

void runFirstErrand();

/// One call that a worker waits for.
struct Errand {
    const std::function<void()>* work;
    std::promise<void> done;
};

/// The work that other threads wait for. Qt carries only the call to look in here, so all that the two threads share
/// is ordered by locks which the thread sanitizer can see.
///
/// An application's events are delivered only while its loop runs, so once that has ended, or the application has
/// gone, a queued errand would wait for ever. They are then answered at once with UiThreadEnded, the waiting ones
/// and each new one, until another application starts.
class Errands {
public:
    /// For the application just made.
    void open()
    {
        const std::lock_guard lock(mutex_);
        open_ = true;
        uiThread_ = QCoreApplication::instance()->thread();
    }

    /// On the thread of the application, or of the last one once it has gone, or in a process that has had none.
    [[nodiscard]] bool onUiThread()
    {
        const std::lock_guard lock(mutex_);
        if (QCoreApplication::instance())
            return QThread::currentThread() == uiThread_;
        return endedOn_ == std::thread::id() || std::this_thread::get_id() == endedOn_;
    }

    /// Queues the work for the application's thread and gives its outcome; nothing once the loop has ended. The
    /// lock keeps the application from going between the two.
    std::optional<std::future<void>> add(const std::function<void()>& work)
    {
        const std::lock_guard lock(mutex_);
        if (!open_ || !QCoreApplication::instance())
            return std::nullopt;
        waiting_.push_back({&work, {}});
        QMetaObject::invokeMethod(QCoreApplication::instance(), &runFirstErrand, Qt::QueuedConnection);
        return waiting_.back().done.get_future();
    }

    /// Runs the oldest errand; there is none when the end has answered it already.
    void runFirst()
    {
        std::optional<Errand> errand;
        {
            const std::lock_guard lock(mutex_);
            if (waiting_.empty())
                return;
            errand.emplace(std::move(waiting_.front()));
            waiting_.pop_front();
        }
        try {
            (*errand->work)();
            errand->done.set_value();
        } catch (...) {
            errand->done.set_exception(std::current_exception());
        }
    }

    /// On the application's thread, as its loop ends or as it goes: Qt calls its post routines before the
    /// application is gone.
    void close()
    {
        std::deque<Errand> unrun;
        {
            const std::lock_guard lock(mutex_);
            open_ = false;
            // Not the QThread: Qt may drop its object for that thread once the application has gone.
            endedOn_ = std::this_thread::get_id();
            unrun.swap(waiting_);
        }
        for (Errand& errand : unrun)
            errand.done.set_exception(std::make_exception_ptr(UiThreadEnded()));
    }

private:
    std::mutex mutex_;
    bool open_ = true;
    QThread* uiThread_ = nullptr;
    std::thread::id endedOn_;
    std::deque<Errand> waiting_;
} errands;

void runFirstErrand()
{
    errands.runFirst();
}

void closeErrands()
{
    errands.close();
}

/// Called in the constructor of every application, and at once when this library comes after it.
void openErrands()
{
    errands.open();
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &closeErrands);
    // Qt forgets its post routines once it has called them, so each application needs its own.
    qAddPostRoutine(&closeErrands);
}

}  // namespace

Q_COREAPP_STARTUP_FUNCTION(openErrands)

UiThreadEnded::UiThreadEnded() : std::runtime_error("the event loop of the windows has ended") {}

bool isUiThread()
{
    // Not the application's own thread(): a worker may ask while the application goes, or after it has gone, and is
    // then refused rather than given a call on its own thread.
    return errands.onUiThread();
}

void detail::runOnUiThread(const std::function<void()>& work)
{
    if (isUiThread())
        return work();

    std::optional<std::future<void>> outcome = errands.add(work);
    if (!outcome)
        throw UiThreadEnded();
    outcome->get();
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
