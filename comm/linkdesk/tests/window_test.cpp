/*
 * Runs a real SessionWindow with serve() as its transport and checks what the two threads see of
 * each other. The user's step runs on the UI thread and hands work to serve() through
 * transportDoes, which waits until the worker has done it. transportEnds goes the same way to set
 * the result that lets serve() return. The run and stop functions capture nothing, so they reach
 * the fixture through `current`.
 */
#include "comm/linkdesk/session/callbacks.h"
#include "comm/linkdesk/windows/session_window.h"
#include "platform/os/encoding.h"
#include "platform/ui/ui_thread.h"
#include "tests/support/qt/windows.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

#include <QPushButton>
#include <thread>

namespace linkdesk {
namespace {

using contracts::ChannelState;
using contracts::RunResult;

/// The test's thread plays the user, and has the transport's thread take one step at a time.
class Window : public testing::Test, protected test::UserFolder {
protected:
    Window() { current = this; }

    RunResult show(const test::ModalScript::Step& user)
    {
        test::ModalScript script;
        script.then(user);
        // Notes the channel state at each stop call, so a test sees both how often stop came and
        // that the state was set before it.
        return SessionWindow(serve, [] { current->statesAtStop.push_back(current->line.state()); }).runSession();
    }

    void transportDoes(std::function<void()> step)
    {
        // The step must be stored before the flag goes up: the worker reads step_ once it sees
        // busy_, and the atomic flag is what publishes it.
        step_ = std::move(step);
        busy_ = true;
        EXPECT_TRUE(test::waitUntil([this] { return !busy_; }));
    }

    void transportEnds(RunResult result)
    {
        transportDoes([&] { result_ = result; });
    }

    const contracts::SeansBlock line = callbacksFor(LineForm::Plain);
    std::vector<ChannelState> statesAtStop;

private:
    static RunResult serve()
    {
        EXPECT_FALSE(ui::isUiThread());
        // result_ is set by a step, so on this same thread, and needs no lock. The loop sees it
        // after busy_ has been lowered, which lets transportEnds return.
        for (; !current->result_; std::this_thread::sleep_for(std::chrono::milliseconds(1))) {
            if (current->busy_) {
                current->step_();
                current->busy_ = false;
            }
        }
        return *std::exchange(current->result_, {});
    }

    static inline Window* current;
    std::function<void()> step_;
    std::atomic<bool> busy_ = false;
    std::optional<RunResult> result_;
};

TEST_F(Window, PassesOnSkipAndNextChannel)
{
    const RunResult result = show([this](QWidget& window) {
        EXPECT_FALSE(test::findButton(window, "Пропустить файл")->isEnabled());
        transportDoes([this] {
            line.print("\033[1m Выполняется прием сообщений \033[0m\r\n\r\n    1. Выписка..\033[1;32m   ОК\033[0m"_dos);
            EXPECT_FALSE(line.skip());
        });
        // The ask lights the button through the window's own thread, which may come to it only now.
        ASSERT_TRUE(test::waitUntil([&] { return test::findButton(window, "Пропустить файл")->isEnabled(); }));
        test::clickButton(window, "Пропустить файл");
        transportDoes([this] {
            // One press answers one ask: the first skip() takes it, the second finds nothing.
            EXPECT_THAT((std::array{line.skip(), line.skip()}), testing::ElementsAre(true, false));
        });

        // The first click disables the button, so the second has no effect and stop is called
        // once.
        window.findChild<QPushButton*>("tnext")->click();
        window.findChild<QPushButton*>("tnext")->click();
        EXPECT_EQ(test::labelsOf(window), "Переключение канала ...");
        test::saveScreenshot(window, "linkdesk-session");
        EXPECT_THAT(statesAtStop, testing::ElementsAre(ChannelState::NextChannel));
        transportDoes([this] {
            // The marker is handled on the UI thread before print returns, so the next line
            // already sees the new attempt's state.
            line.print(contracts::kAttemptMarker);
            EXPECT_EQ(line.state(), ChannelState::Working);
        });

        transportEnds(RunResult::Completed);
        EXPECT_TRUE(test::waitUntil([&] { return test::findButton(window, "Выход"); }));
        test::clickButton(window, "Выход");
    });
    EXPECT_EQ(result, RunResult::Completed);
}

TEST_F(Window, StaysUntilTheRunHasEnded)
{
    setSetting("Interface", "AutoSeans", "1");
    const RunResult result = show([this](QWidget& window) {
        // Closing during a run sets Ending but neither hides the window nor calls stop. Escape
        // then presses the exit button, which calls stop, hence one recorded state.
        window.close();
        EXPECT_EQ(line.state(), ChannelState::Ending);
        test::pressKey(Qt::Key_Escape);
        EXPECT_THAT(statesAtStop, testing::ElementsAre(ChannelState::Ending));
        // A new attempt must not turn Ending back into Working.
        transportDoes([this] { line.print(contracts::kAttemptMarker); });

        EXPECT_EQ(line.state(), ChannelState::Ending);
        EXPECT_TRUE(window.isVisible());
        transportEnds(RunResult::Failed);
    });
    EXPECT_EQ(result, RunResult::Failed);
}

TEST_F(Window, ClosesByItselfAfterAnAbandonedRun)
{
    // Nobody presses a button here and the test sets no AutoSeans: the Abandoned result closes the
    // window.
    EXPECT_EQ(show([this](QWidget&) { transportEnds(RunResult::Abandoned); }), RunResult::Abandoned);
}

}  // namespace
}  // namespace linkdesk
