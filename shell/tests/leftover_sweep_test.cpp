// The sweep of what a crash left, behind the main window of a start: the window works while it reads the archives,
// and a close ends it.

#include "account/query_table.h"
#include "account/queue_bases.h"
#include "account/user.h"
#include "platform/os/file_system.h"
#include "shell/tests/fixture.h"
#include "tests/support/file_faults/file_faults.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

namespace shell {
namespace {

using account::QueueBase;

constexpr int kArchivedOrders = 20'000;
const std::string kSend = "DATA/USERS/DEFAULT/SEND/";

class SweepBehindTheWindow : public ShellTest {
protected:
    SweepBehindTheWindow()
    {
        practice.writeUserFile("mod_plug.ini", "[MODULE]\nFile = queuedesk.dll\nFunc = _START\n");
        const test::LoggedIn person(practice);
        practice.write(kSend + "c00001.req", "[PAYMENT]\r\nSUM = 1,00\r\n");
        EXPECT_TRUE(account::appendTask(account::getSendPath() + "c00001.req", 16, "order", QueueBase::Outgoing));
        account::QueryTable archive(QueueBase::OutgoingArchive);
        archive.beginBatch();
        for (int number = 0; number < kArchivedOrders; ++number) {
            archive.row().clear();
            archive.row().setSource("a" + std::to_string(1'000'000 + number) + ".req");
            EXPECT_TRUE(archive.insertRecord(false));
        }
        EXPECT_TRUE(archive.endBatch());
        // A save that a crash stopped before its row, long ago.
        practice.write(kSend + "c00500.req", "x");
        std::filesystem::last_write_time(practice.path(kSend + "c00500.req"),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    }

    /// The whole program, with its login and its main window; the work is done once the window is up.
    Outcome runWindow(const std::function<void(TForm1&)>& work)
    {
        QTimer waiting;
        waiting.callOnTimeout([&] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* window = dynamic_cast<TForm1*>(widget); window && window->isVisible()) {
                    waiting.stop();
                    work(*window);
                    return;
                }
            }
        });
        waiting.start(10);
        return runProgram(practice.options());
    }

    [[nodiscard]] bool exists(const std::string& name) const { return std::filesystem::exists(practice.path(name)); }

    [[nodiscard]] static int rowsOf(QueueBase base)
    {
        account::QueryTable table(base);
        int rows = 0;
        for (bool found = table.getFirst(); found; found = table.getNext())
            ++rows;
        return rows;
    }
};

TEST_F(SweepBehindTheWindow, TheWindowTakesADocumentActionWhileTheSweepReadsALargeArchiveAndClosesUnderIt)
{
    // The sweep holds at its first read of the archive until the window has done its work.
    const std::thread::id windows = std::this_thread::get_id();
    std::mutex mutex;
    std::condition_variable changed;
    bool reading = false;
    bool released = false;
    const test::FileReadHook holding("arch1out.dbf", [&](const std::string&, std::int64_t) {
        if (std::this_thread::get_id() == windows)
            return 0;
        std::unique_lock lock(mutex);
        reading = true;
        changed.notify_all();
        changed.wait(lock, [&] { return released; });
        return 0;
    });

    script.answer("Вы хотите удалить", "Да");
    const Outcome outcome = runWindow([&](TForm1& window) {
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                const std::lock_guard lock(mutex);
                return reading;
            },
            60'000));
        window.host().PostEntryEvent(contracts::Command::Delete, {});
        EXPECT_EQ(rowsOf(QueueBase::Outgoing), 0);
        EXPECT_FALSE(exists(kSend + "c00001.req"));
        EXPECT_TRUE(exists(kSend + "c00500.req")) << "the sweep is still reading";
        window.close();
        // The sweep goes on while the window closes, until the end of the run stops it.
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
    });
    EXPECT_EQ(outcome.code, ExitCode::Ok);
    EXPECT_TRUE(released);
    const test::LoggedIn person(practice);
    EXPECT_EQ(rowsOf(QueueBase::OutgoingArchive), kArchivedOrders);
}

}  // namespace
}  // namespace shell
