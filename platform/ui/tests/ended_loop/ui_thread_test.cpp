// A worker's errand for the thread of the windows once nothing will run it any more: the application's event loop has
// ended, or the application has gone. The errand is answered at once with UiThreadEnded, and its work never runs.

#include "platform/ui/ui_thread.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <optional>
#include <thread>
#include <vector>

namespace {

using ui::runOnUiThread;
using ui::UiThreadEnded;

class EndedLoop : public ::testing::Test {
protected:
    EndedLoop() { application.emplace(argc, arguments); }

    /// Runs the application's loop until the slot, run in it, has returned.
    static void runLoopUntil(const std::function<void()>& last)
    {
        QTimer::singleShot(0, [&] {
            last();
            QCoreApplication::quit();
        });
        QCoreApplication::exec();
    }

    int argc = 1;
    char name[16] = "ui_thread_test";
    char* arguments[2] = {name, nullptr};
    std::optional<QCoreApplication> application;
};

TEST_F(EndedLoop, AWorkerAskingAfterTheEndIsAnsweredAtOnce)
{
    runLoopUntil([] {});

    std::atomic<bool> ran = false;
    std::jthread([&] {
        EXPECT_THROW(runOnUiThread([&] { ran = true; }), UiThreadEnded);
        EXPECT_THROW(runOnUiThread([&] {
                         ran = true;
                         return std::string("never");
                     }),
                     UiThreadEnded);
    }).join();
    EXPECT_FALSE(ran);
}

TEST_F(EndedLoop, AWorkerAskingOnceTheApplicationHasGoneIsRefused)
{
    application.reset();

    std::atomic<bool> ran = false;
    std::jthread([&] { EXPECT_THROW(runOnUiThread([&] { ran = true; }), UiThreadEnded); }).join();
    EXPECT_FALSE(ran);

    // The thread the application ran on still does its own work, as it did before there was one.
    EXPECT_EQ(runOnUiThread([] { return 7; }), 7);
}

/// Workers that each ask for their number just as the end comes. Every one of them comes back: with its number when
/// its errand ran in time, on the thread of the windows, or refused without the work having run.
void expectEveryWorkerBack(const std::function<void(std::latch& asking)>& end)
{
    const std::thread::id windows = std::this_thread::get_id();
    constexpr int kWorkers = 8;
    std::latch asking(kWorkers + 1);
    std::atomic<int> ran = 0;
    std::atomic<int> answered = 0;
    std::atomic<int> refused = 0;
    {
        std::vector<std::jthread> workers;
        for (int number = 0; number < kWorkers; ++number)
            workers.emplace_back([&, number] {
                asking.arrive_and_wait();
                try {
                    EXPECT_EQ(runOnUiThread([&] {
                                  EXPECT_EQ(std::this_thread::get_id(), windows);
                                  return ++ran, number;
                              }),
                              number);
                    ++answered;
                } catch (const UiThreadEnded&) {
                    ++refused;
                }
            });
        end(asking);
    }
    EXPECT_EQ(answered + refused, kWorkers);
    EXPECT_EQ(ran, answered);
}

TEST_F(EndedLoop, WorkersAskingWhileItEndsComeBack)
{
    // The workers' errands come before the end or after it, in any order, each round a little differently.
    for (int round = 0; round < 20; ++round) {
        application.emplace(argc, arguments);
        expectEveryWorkerBack([](std::latch& asking) { runLoopUntil([&] { asking.arrive_and_wait(); }); });
    }
}

TEST_F(EndedLoop, WorkersAskingWhileTheApplicationGoesComeBack)
{
    expectEveryWorkerBack([&](std::latch& asking) {
        asking.arrive_and_wait();
        application.reset();
    });
}

}  // namespace
