// The modem session under the real session window: the user's buttons reach the module only through the window's
// channel state and the module's stop function, as in a session that linkdesk runs.

#include "comm/linkdesk/session/callbacks.h"
#include "comm/linkdesk/windows/session_window.h"
#include "comm/modem/tests/line_fixture.h"
#include "platform/os/file_system.h"
#include "platform/ui/ui_thread.h"
#include "tests/support/qt/windows.h"

#include <gmock/gmock.h>

#include <QPushButton>
#include <QTest>

namespace {

using contracts::RunResult;
using testing::HasSubstr;

/// Where the first call stands when the user acts, and what the window shows by then.
struct Phase {
    std::string_view name;
    struct Phone {
        std::string_view number;
        std::string_view script;  ///< Zinda source; empty for answering the prompts.
    };
    std::vector<Phone> phones;
    std::string_view shown;
};

void PrintTo(const Phase& phase, std::ostream* out)
{
    *out << phase.name;
}

const Phase kPhases[] = {
    // The bank's number is busy however often it is dialled.
    {"Dialling", {{"111", {}}, {"123", {}}}, "BUSY"},
    {"LoginScript", {{"123", "wait(600, \"never\");"}, {"123", {}}}, "login:"},
    // A script that logs in with nothing leaves the host asking for the login while the terminal waits.
    {"TerminalPhase", {{"123", "exit(0);"}, {"123", {}}}, "login:"},
    {"Exchange", {{"123", {}}, {"123", {}}}, "Учебный банк ждёт"},
};

/// A modem line whose session shows in the real window: the window's own state and skip, while the queues stay the
/// recordings. What is printed goes to the window, and is recorded on the interface thread, where the test reads it.
class WindowLine : protected test::ModemLine {
protected:
    WindowLine()
    {
        recordingPrint = block.print;
        const contracts::SeansBlock window = linkdesk::callbacksFor(linkdesk::LineForm::Plain);
        windowPrint = window.print;
        block.print = [](std::string_view text) {
            windowPrint(text);
            ui::runOnUiThread([&] { recordingPrint(text); });
        };
        block.state = window.state;
        block.skip = window.skip;
    }

private:
    static inline contracts::PrintCallback* recordingPrint = nullptr;
    static inline contracts::PrintCallback* windowPrint = nullptr;
};

class WindowedModem : public testing::Test, protected WindowLine, public testing::WithParamInterface<Phase> {
protected:
    WindowedModem()
    {
        const Phase& phase = GetParam();
        dropSection("PHONE");
        for (const auto& [number, script] : phase.phones)
            addPhone(number, script.empty() ? std::string() : folder.write(std::string(number) + ".znd", script));
        options.busyNumbers = {"111"};
        setSetting("SetMod", "ReDialNum", "1000");
        // The first call's exchange waits for the client; a later one ends at once.
        options.answered = [this] { ++calls; };
        options.exchange = [this](modembank::Host& host) {
            if (calls == 1) {
                host.showText("Учебный банк ждёт\n"_dos);
                (void)host.listen(600);
            }
        };
        startHost();
    }

    /// Runs the session in the window; `act` plays the user once the first call is in its phase. The run ends by
    /// itself then, and the user leaves the window.
    RunResult runActing(const std::function<void(QWidget& window)>& act)
    {
        EXPECT_TRUE(core::getFunction("dialink.dll", contracts::TransportStartExport{"_START_MODEM"})(block));
        test::ModalScript script;
        script.then([&](QWidget& window) {
            EXPECT_TRUE(test::waitUntil([&] { return printed.find(GetParam().shown) != std::string::npos; }));
            act(window);
            EXPECT_TRUE(test::waitUntil([&] { return test::findButton(window, "Выход"); }));
            test::clickButton(window, "Выход");
        });
        const RunResult result = linkdesk::SessionWindow(block.run, block.stop).runSession();
        host.request_stop();
        host.join();
        return result;
    }

    [[nodiscard]] std::size_t attempts() const { return std::ranges::count(printed, '\x03'); }

    /// What the window showed after the latest attempt marker.
    [[nodiscard]] std::string latestAttempt() const { return printed.substr(printed.rfind('\x03') + 1); }

    int calls = 0;  ///< On the host's thread.
};

TEST_P(WindowedModem, TheNextChannelAbandonsOnlyTheCallAndDialsTheNextNumber)
{
    const RunResult result = runActing([](QWidget& window) {
        auto* next = window.findChild<QPushButton*>("tnext");
        ASSERT_TRUE(next && next->isEnabled());
        QTest::mouseClick(next, Qt::LeftButton);
    });

    EXPECT_EQ(result, RunResult::Completed);
    EXPECT_EQ(attempts(), 2u);
    EXPECT_THAT(latestAttempt(), HasSubstr("Набираем номер 123"));
    EXPECT_EQ(lineServer.completedCalls(), 1);
    EXPECT_TRUE(boxes.errors.empty());
}

TEST_P(WindowedModem, TheExitEndsTheSession)
{
    const RunResult result = runActing([](QWidget&) { test::pressKey(Qt::Key_Escape); });

    EXPECT_EQ(result, RunResult::Failed);
    EXPECT_EQ(attempts(), 1u);
    EXPECT_EQ(lineServer.completedCalls(), 0);
    EXPECT_TRUE(boxes.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(EachPhase, WindowedModem, testing::ValuesIn(kPhases),
                         [](const testing::TestParamInfo<Phase>& info) { return std::string(info.param.name); });

/// Two answers in the real window, with a pause between them in which the user presses the skip button.
class SkipButton : public testing::Test, protected WindowLine {
protected:
    SkipButton()
    {
        for (int number : {1, 2})
            answers.push_back({.number = number,
                               .name = "b0000" + std::to_string(number) + ".ans",
                               .bytes = std::string(20000, static_cast<char>('0' + number)),
                               .type = kPaymentAnswerType,
                               .comment = "answer",
                               .receiptId = "9000000" + std::to_string(number)});
        options.exchange = [this](modembank::Host& host) {
            // The rest of the first file waits for the press that the file lit: the press falls while the file
            // moves, however fast the line.
            delivered.push_back(host.deliver(answers[0], [this] { awaitFlag(pressedInFile); }));
            awaitFlag(pressedBetween);
            delivered.push_back(host.deliver(answers[1]));
        };
        startHost();
    }

    static void awaitFlag(const std::atomic<bool>& flag)
    {
        for (int waits = 0; !flag && waits < 3000; ++waits)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    std::vector<modembank::Answer> answers;
    std::vector<bool> delivered;  ///< On the host's thread, read once it has ended.
    std::atomic<bool> pressedInFile = false;
    std::atomic<bool> pressedBetween = false;
};

TEST_F(SkipButton, SkipsTheFileThatLitItAndOnlyThatOne)
{
    EXPECT_TRUE(core::getFunction("dialink.dll", contracts::TransportStartExport{"_START_MODEM"})(block));
    test::ModalScript script;
    script.then([&](QWidget& window) {
        auto* skip = test::findButton(window, "Пропустить файл");
        ASSERT_TRUE(skip);
        // Pressed as soon as the first file lights it.
        EXPECT_TRUE(test::waitUntil([&] { return skip->isEnabled(); }));
        QTest::mouseClick(skip, Qt::LeftButton);
        pressedInFile = true;
        EXPECT_TRUE(test::waitUntil([&] { return printed.find("пропущен") != std::string::npos; }));
        // Between the files the button goes out, and a press there is for no file.
        EXPECT_TRUE(test::waitUntil([&] { return !skip->isEnabled(); }));
        test::saveScreenshot(window, "modem-session-between-files");
        QTest::mouseClick(skip, Qt::LeftButton);
        pressedBetween = true;
        EXPECT_TRUE(test::waitUntil([&] { return test::findButton(window, "Выход"); }));
        test::clickButton(window, "Выход");
    });
    const contracts::RunResult result = linkdesk::SessionWindow(block.run, block.stop).runSession();
    host.request_stop();
    host.join();

    EXPECT_EQ(result, RunResult::Completed);
    EXPECT_THAT(delivered, testing::ElementsAre(false, true));
    ASSERT_EQ(appended.size(), 1u);
    EXPECT_EQ(appended[0].substr(20, 12), "b00002.ans  ");
    EXPECT_EQ(platform::readFile(folder.path(kReceive + "b00002.ans")), answers[1].bytes);
    EXPECT_FALSE(platform::exists(folder.path(kReceive + "b00001.ans")));
    EXPECT_EQ(std::ranges::count(printed, '\x03'), 1);
}

}  // namespace
