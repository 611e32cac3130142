// What a stop at any write of an import leaves, and what the next start makes of it.

#include "account/queue_bases.h"
#include "account/user.h"
#include "kernel/data/tables/database/database.h"
#include "kernel/report/compiled_form.h"
#include "modules/intakedesk/import_batch.h"
#include "modules/intakedesk/importer.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/records/tests/power_cuts.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/folders.h"
#include "tests/support/second_process.h"
#include "tests/support/user/user_folder.h"
#include "tools/stencilc/compiler.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <sstream>

namespace intakedesk {
namespace {

using test::UserFolder;

constexpr int kDeletesFile = 1;
constexpr int kImportAgainEach = 25;
constexpr int kDocumentForEach = 2;
// Under the sanitizers each run takes several times as long: there the stops come at every fourth point.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kPointStride = 4;
#else
constexpr int kPointStride = 1;
#endif

class ImportStop : public testing::Test, protected UserFolder {
protected:
    ImportStop()
    {
        writeScript(kData + "copy.plg", R"(#use_dll "practicelib.zbl"
            int main(pointer settings, string source, string result, string& comment, string& keys) {
              pointer file = openText(source);
              string line;
              keys = "no file";
              if (!file) return 0;
              int written = 1;
              while (written && readLine(file, line)) written = appendText(result, line + "\r\n");
              closeText(file);
              return written;
            })");
        // The control writes the import log as the practice one does, so that the report is made from it at the end.
        setSetting(kImportSection, "controlPP", "1");
        writeScript(kData + "ctrl_imp.plg", R"(#use_dll "practicelib.zbl"
            #use_dll "acctlib5.zbl"
            int main(int kind, pointer document) {
              int passes = valueIn(currentRecord(document), "BAD") == "";
              string log = "Поручение N " + valueIn(currentRecord(document), "N") + " на сумму 1.00\r\n";
              if (passes) log = log + "Документ импортирован\r\n";
              else log = log + "Ошибка при импорте 'Отмечено как плохое\r\nОшибки при импорте\r\n";
              appendText(relPath("import.log"), log);
              return passes;
            })");
        const auto form =
            platform::readFile(platform::storedPath(test::sourcePath("starter/installation/DATA/imp_log.stencil")));
        EXPECT_TRUE(form);
        folder.write(kData + "imp_log.sds",
                     core::sds::encode(stencilc::compileScript(platform::dosFromUtf8(form.value_or("")))));
    }

    void prepare(int orders)
    {
        for (const auto& file : std::filesystem::directory_iterator(folder.path(kSend)))
            std::filesystem::remove(file.path());
        for (const char* name : {"import.job", "quar1out.dbf"})
            std::filesystem::remove(folder.path(kUser + name));
        logIn();
        std::string text;
        for (int number = 1; number <= orders; ++number)
            text += "[PAYMENT]\nN = " + std::to_string(number) + (number % 10 == 0 ? "\nBAD = 1\n" : "\n");
        writeText("in.txt", text);
    }

    void import(int flags)
    {
        core::SimpleRecord plugin{
            {"Module", "DATA\\copy.plg"}, {"FileName", "in.txt"}, {"Flags", std::to_string(flags)}};
        importByHand(plugin);
    }

    /// What a process reads of the queue: the numbers of the orders, those of them that are to be signed, and how many
    /// files the send folder holds.
    struct Queue {
        std::multiset<int> orders;
        std::size_t toSign = 0;
        std::size_t files = 0;
        std::size_t rows = 0;
    };

    /// The next start, as another process: it settles what the stop left, and then reads the queue.
    Queue restart() { return readQueue(true); }

    Queue readQueue(bool settlingFirst = false)
    {
        Queue seen;
        const std::string list = folder.path("queue.txt");
        test::SecondProcess reader([&](test::Peer&) {
            logIn();
            if (settlingFirst) {
                const auto unsettled = settleImport();
                EXPECT_EQ(unsettled, std::nullopt);
            }
            std::string text;
            const test::Texts sources = columnOf("SOURCE");
            const test::Texts statuses = columnOf("STAT");
            text += std::to_string(sources.size()) + "\n";
            for (std::size_t row = 0; row < sources.size(); ++row) {
                for (const auto& section : core::SimpleTask::fromText(readText(kSend + sources[row])))
                    for (const auto& record : section)
                        text += record.asString("N") + " " + statuses[row] + "\n";
            }
            return platform::writeFile(list, text);
        });
        EXPECT_TRUE(reader.finish());
        std::istringstream lines(readText("queue.txt"));
        lines >> seen.rows;
        int number = 0;
        for (std::string status; lines >> number >> status;) {
            seen.orders.insert(number);
            seen.toSign += status != "100";
        }
        for (const auto& file : std::filesystem::directory_iterator(folder.path(kSend)))
            seen.files += file.path().extension() == ".req";
        return seen;
    }

    /// Each order once, and those that passed the control (all but each tenth) to be signed.
    static void expectEachOnce(const Queue& seen, int orders, const std::string& point)
    {
        EXPECT_EQ(seen.orders.size(), std::size_t(orders)) << point;
        EXPECT_EQ(std::set<int>(seen.orders.begin(), seen.orders.end()).size(), std::size_t(orders)) << point;
        EXPECT_EQ(seen.toSign, std::size_t(orders - orders / 10)) << point;
        EXPECT_EQ(seen.files, seen.rows) << point;
    }

    /// After the restart the file is in the queue whole, and gone when it was to go; or not at all, and still there.
    /// Importing it once more then queues each order once, or is refused, as the file is gone.
    void expectWholeOrNothing(const Queue& seen, int orders, int flags, const std::string& point,
                              bool importAgain = true)
    {
        EXPECT_FALSE(folder.exists(kUser + "import.job")) << point;
        if (seen.orders.empty()) {
            EXPECT_TRUE(folder.exists("in.txt")) << point;
            EXPECT_EQ(seen.files, 0U) << point;
            EXPECT_EQ(seen.rows, 0U) << point;
            if (!importAgain)
                return;
            logIn();
            import(flags);
            EXPECT_FALSE(folder.exists("in.txt") && (flags & kDeletesFile)) << point;
            expectEachOnce(readQueue(), orders, point + ", imported again");
            return;
        }
        expectEachOnce(seen, orders, point);
        EXPECT_EQ(folder.exists("in.txt"), (flags & kDeletesFile) == 0) << point;
        if (flags & kDeletesFile) {
            logIn();
            boxes.clear();
            import(flags);
            EXPECT_THAT(boxes.errors, testing::ElementsAre("no file")) << point;
            EXPECT_EQ(readQueue().orders, seen.orders) << point << ", imported again";
        }
    }
};

// Enough orders for several groups of documents, each written with one wait for the disk.
constexpr int kFewDozen = 36;

// More orders than the largest group holds (128): the groups of 1, 2, 4 ... 64 and one more.
constexpr int kPastTheLargestGroup = 130;

// Every write, sync, rename and deletion of the whole import: the plug-in's, the batch file's, each group's files and
// rows, the import log that the control writes, the removal of the imported file and of the batch file, and the
// report. After each stop and the restart, the file is queued whole or not at all, and importing it again queues it
// once, or is refused when the file went.
TEST_F(ImportStop, AStopAtAnyPointOfAnImportLeavesItWholeOrUndoneAfterTheRestart)
{
    // Without the delete flag only the end differs, so a few orders do.
    const struct {
        int flags, orders;
    } runs[] = {{kDocumentForEach | kDeletesFile, kPastTheLargestGroup}, {kDocumentForEach, 3}};
    for (const auto& each : runs) {
        // Named apart, as a lambda cannot capture a structured binding in every compiler.
        const int flags = each.flags;
        const int orders = each.orders;
        const std::string report = fmt::format("Проверено документов: {}", orders);
        int stops = 0;
        const int points = test::runAtEachKillPoint({
            .prepare = [&] { prepare(orders); },
            .run =
                [&](int killAt) {
                    logIn();
                    boxes.clear();
                    test::dieAtFileEvent(killAt * kPointStride);
                    import(flags);
                    return boxes.errors.empty() && boxes.viewedFiles.size() == 1 &&
                           boxes.viewedFiles.front().find(report) != std::string::npos;
                },
            .check =
                [&](bool) {
                    // An import that was taken back is imported again at some points only: it is the first import
                    // over, and each costs as much as the whole.
                    expectWholeOrNothing(restart(), orders, flags, fmt::format("flags {}", flags),
                                         ++stops % kImportAgainEach == 1);
                },
        });
        EXPECT_GT(points, 6 * orders / kPointStride);
    }
}

// What a power cut at any call of an import leaves on the disk, as each way of losing what was not synced has it: the
// next start finishes the batch or takes it back, and no order is queued twice.
TEST_F(ImportStop, APowerCutAnywhereLeavesTheFileWholeOrUndoneAfterTheRestart)
{
    const auto closeData = [] {
        account::closeUser();
        account::closeAllBase();
        core::closeDataBase();
    };
    for (const int flags : {kDocumentForEach, kDocumentForEach | kDeletesFile}) {
        prepare(3);
        const std::size_t calls = records::test::atEachPowerCut(
            folder.path(), closeData,
            [&] {
                logIn();
                import(flags);
            },
            [&](const std::string& where) {
                // Importing again after every kind of cut would only repeat what the synced one shows.
                expectWholeOrNothing(restart(), 3, flags, fmt::format("flags {}, {}", flags, where),
                                     where.starts_with("a cut that leaves 0 "));
            });
        EXPECT_GT(calls, 20U);
    }
}

TEST_F(ImportStop, AFailedWriteAnywhereLeavesTheFileWholeOrUndone)
{
    for (const int error : {EIO, ENOSPC}) {
        const int points = test::runAtEachFailPoint({
            .error = error,
            .prepare = [&] { prepare(kFewDozen / 2); },
            .run =
                [&](int failAt, int failure) {
                    logIn();
                    boxes.clear();
                    test::failAtFileEvent(failAt, failure);
                    import(kDocumentForEach | kDeletesFile);
                    return boxes.errors.empty();
                },
            .check =
                [&](int failAt, bool succeeded) {
                    const std::string point = "failed at " + std::to_string(failAt);
                    // The user was told of any failure; what the import could not settle itself, the next one does.
                    expectWholeOrNothing(succeeded ? readQueue() : restart(), kFewDozen / 2,
                                         kDocumentForEach | kDeletesFile, point, false);
                },
        });
        EXPECT_GT(points, kFewDozen);
    }
}

bool isOfMark(const test::FileEvent& event)
{
    return event.path.find("import.job") != std::string::npos || event.target.find("import.job") != std::string::npos;
}

TEST_F(ImportStop, AStopAnywhereInAThousandOrdersQueuesThemOnceAfterTheRestart)
{
    constexpr int kOrders = 1'000;
    constexpr int kFlags = kDocumentForEach | kDeletesFile;

    // A whole run, watched, to count the points.
    prepare(kOrders);
    test::SecondProcess watched([&](test::Peer&) {
        logIn();
        int events = 0;
        int marks = 0;
        int syncs = 0;
        {
            const test::FileEventWatch watch([&](const test::FileEvent& event, long) {
                ++events;
                marks += isOfMark(event);
                syncs += event.call == test::FileCall::Sync;
            });
            import(kFlags);
        }
        return boxes.errors.empty() &&
               platform::writeFile(folder.path("points.txt"), fmt::format("{} {} {}", events, marks, syncs));
    });
    ASSERT_TRUE(watched.finish());
    int events = 0;
    int marks = 0;
    int syncs = 0;
    std::istringstream(readText("points.txt")) >> events >> marks >> syncs;
    // Several groups of documents, each named in the batch file before it is written.
    ASSERT_GT(marks, 10);
    // A document waits for the disk only for its own file: its line and its row wait with those of its group.
    EXPECT_LT(syncs, kOrders * 3 / 2);

    // A stop at points spread over the whole run, the plug-in's and the documents' writing, and just after each write
    // and sync of the batch file: of the batch itself, of each group, of its end, and of its removal. Every one of
    // its 7,300 points would take about an hour; the import of 130 orders above is stopped at each of its own.
    struct Point {
        int event = 0;  ///< of all
        int mark = 0;   ///< or of the batch file's
    };
    constexpr int kSpread = 30;
    std::vector<Point> points;
    for (int step = 0; step < kSpread; ++step)
        points.push_back({.event = 1 + step * (events - 1) / (kSpread - 1)});
    for (int mark = 1; mark <= marks; ++mark)
        points.push_back({.mark = mark});
    const int middle = marks / 2;

    for (const Point& point : points) {
        prepare(kOrders);
        test::SecondProcess killed([&](test::Peer&) {
            logIn();
            int marksSeen = 0;
            const test::FileEventWatch watch([&](const test::FileEvent& event, long) {
                if (isOfMark(event) && ++marksSeen == point.mark)
                    std::_Exit(test::kDiedAtFileEvent);
            });
            test::dieAtFileEvent(point.event);
            import(kFlags);
            return true;
        });
        static_cast<void>(killed.finish());
        // Halfway the file is imported again, as the user, or the start, would on finding nothing of it.
        const std::string where = point.mark ? fmt::format("after call {} of {} on the batch file", point.mark, marks)
                                             : fmt::format("at point {} of {}", point.event, events);
        expectWholeOrNothing(restart(), kOrders, kFlags, where, point.mark == middle);
    }
}

TEST_F(ImportStop, AnImportAfterAStopAtTheEndFinishesTheStoppedOneBeforeReadingTheFile)
{
    // Stopped once the end is written and before the file goes; then imported by a workstation that did not start
    // afresh, so that only the import itself can settle what the stop left.
    constexpr int kFlags = kDocumentForEach | kDeletesFile;
    prepare(10);
    test::SecondProcess killed([&](test::Peer&) {
        logIn();
        const test::FileEventWatch watch([](const test::FileEvent& event, long) {
            if (isOfMark(event) && event.call == test::FileCall::Write && event.bytes.ends_with("END\n"))
                std::_Exit(test::kDiedAtFileEvent);
        });
        import(kFlags);
        return true;
    });
    static_cast<void>(killed.finish());
    ASSERT_TRUE(folder.exists("in.txt"));
    ASSERT_TRUE(folder.exists(kUser + "import.job"));

    logIn();
    import(kFlags);
    const Queue seen = readQueue();
    EXPECT_EQ(seen.orders.size(), 10U);
    EXPECT_EQ(seen.files, 10U);
    EXPECT_FALSE(folder.exists("in.txt"));
    EXPECT_FALSE(folder.exists(kUser + "import.job"));
}

TEST_F(ImportStop, AFileRewrittenWhileItIsReadIsNotDeleted)
{
    prepare(3);
    logIn();
    // The plug-in's first write comes after it has read the file; the file is then written anew, as another program
    // would, with orders that were never read.
    const std::string later = "[PAYMENT]\nN = 7\n";
    test::pauseAtFileEvent(1, [&] { writeText("in.txt", later); });
    import(kDocumentForEach | kDeletesFile);
    test::clearFileFaults();
    EXPECT_EQ(readQueue().orders.size(), 3U);
    ASSERT_TRUE(folder.exists("in.txt"));
    EXPECT_EQ(readText("in.txt"), later);
}

}  // namespace
}  // namespace intakedesk
