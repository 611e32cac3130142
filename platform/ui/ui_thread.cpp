#include "platform/ui/ui_thread.h"

#include <QCoreApplication>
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
        uiThread_ = std::this_thread::get_id();
    }

    /// On the thread of the last application, whether or not it is still there, or in a process that has had none.
    /// A thread id, not a QThread, since Qt may drop its object for the thread once the application has gone.
    [[nodiscard]] bool onUiThread()
    {
        const std::lock_guard lock(mutex_);
        return uiThread_ == std::thread::id() || std::this_thread::get_id() == uiThread_;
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

    void close()
    {
        std::deque<Errand> unrun;
        {
            const std::lock_guard lock(mutex_);
            open_ = false;
            unrun.swap(waiting_);
        }
        for (Errand& errand : unrun)
            errand.done.set_exception(std::make_exception_ptr(UiThreadEnded()));
    }

private:
    std::mutex mutex_;
    bool open_ = true;
    std::thread::id uiThread_;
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
