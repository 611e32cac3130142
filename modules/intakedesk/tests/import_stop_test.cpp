// What a stop at any write of an import leaves, and what the next start makes of it.

#include "account/user.h"
#include "modules/intakedesk/import_batch.h"
#include "modules/intakedesk/importer.h"
#include "platform/os/file_system.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/second_process.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <set>
#include <sstream>

namespace intakedesk {
namespace {

using test::UserFolder;

constexpr int kDeletesFile = 1;
constexpr int kDocumentForEach = 2;

class ImportStop : public testing::Test, protected UserFolder {
protected:
    ImportStop()
    {
        writeScript(kData + "copy.plg", R"(#use_dll "practicelib.zbl"
            int main(pointer settings, string source, string result, string& comment, string& keys) {
              pointer file = openText(source);
              string line;
              if (!file) return 0;
              while (readLine(file, line)) appendText(result, line + "\r\n");
              closeText(file);
              return 1;
            })");
        setSetting(kImportSection, "controlPP", "1");
        writeScript(kData + "ctrl_imp.plg", R"(#use_dll "practicelib.zbl"
            int main(int kind, pointer document) { return valueIn(currentRecord(document), "BAD") == ""; })");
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

    /// The next start, as another process: it settles what the stop left.
    void restart()
    {
        test::SecondProcess start([&](test::Peer&) {
            logIn();
            const auto unsettled = settleImport();
            EXPECT_EQ(unsettled, std::nullopt);
            return true;
        });
        EXPECT_TRUE(start.finish());
    }

    /// What a third process reads of the queue: the numbers of the orders, and how many files the send folder holds.
    struct Queue {
        std::multiset<int> orders;
        std::size_t files = 0;
        std::size_t rows = 0;
    };

    Queue readQueue()
    {
        Queue seen;
        const std::string list = folder.path("queue.txt");
        test::SecondProcess reader([&](test::Peer&) {
            logIn();
            std::string text;
            const test::Texts sources = columnOf("SOURCE");
            text += std::to_string(sources.size()) + "\n";
            for (const std::string& name : sources) {
                for (const auto& section : core::SimpleTask::fromText(readText(kSend + name)))
                    for (const auto& record : section)
                        text += record.asString("N") + "\n";
            }
            return platform::writeFile(list, text);
        });
        EXPECT_TRUE(reader.finish());
        std::istringstream lines(readText("queue.txt"));
        lines >> seen.rows;
        for (int number = 0; lines >> number;)
            seen.orders.insert(number);
        for (const auto& file : std::filesystem::directory_iterator(folder.path(kSend)))
            seen.files += file.path().extension() == ".req";
        return seen;
    }

    /// After the restart the file is in the queue whole, and gone when it was to go; or not at all, and still there.
    /// Importing it once more then queues each order once.
    void expectWholeOrNothing(int orders, int flags, const std::string& point, bool importAgain = true)
    {
        const Queue seen = readQueue();
        if (seen.orders.empty()) {
            EXPECT_TRUE(folder.exists("in.txt")) << point;
            EXPECT_EQ(seen.files, 0U) << point;
            if (!importAgain)
                return;
            logIn();
            import(flags);
            logIn();
            const Queue again = readQueue();
            EXPECT_EQ(again.orders.size(), std::size_t(orders)) << point;
            return;
        }
        EXPECT_EQ(seen.orders.size(), std::size_t(orders)) << point;
        EXPECT_EQ(std::set<int>(seen.orders.begin(), seen.orders.end()).size(), std::size_t(orders)) << point;
        EXPECT_EQ(seen.files, seen.rows) << point;
        EXPECT_EQ(folder.exists("in.txt"), (flags & kDeletesFile) == 0) << point;
        EXPECT_FALSE(folder.exists(kUser + "import.job")) << point;
    }
};

TEST_F(ImportStop, AStopAtAnyPointOfASmallImportLeavesItWholeOrUndoneAfterTheRestart)
{
    for (const int flags : {kDocumentForEach, kDocumentForEach | kDeletesFile}) {
        const int points = test::runAtEachKillPoint({
            .prepare = [&] { prepare(3); },
            .run =
                [&](int killAt) {
                    logIn();
                    test::dieAtFileEvent(killAt);
                    import(flags);
                    return boxes.errors.empty();
                },
            .check =
                [&](bool) {
                    restart();
                    expectWholeOrNothing(3, flags, "flags " + std::to_string(flags));
                },
        });
        EXPECT_GT(points, 30);
    }
}

/// The points of a whole run at which the batch file is written, synced, renamed or deleted, and how many there are.
struct Events {
    std::vector<int> ofMark;
    int total = 0;
};

TEST_F(ImportStop, AStopAnywhereInAThousandOrdersQueuesThemOnceAfterTheRestart)
{
    constexpr int kOrders = 1'000;
    constexpr int kFlags = kDocumentForEach | kDeletesFile;

    // A whole run, watched, to find the points.
    prepare(kOrders);
    const std::string found = folder.path("points.txt");
    test::SecondProcess watched([&](test::Peer&) {
        logIn();
        std::vector<std::pair<int, bool>> events;
        {
            const test::FileEventWatch watch([&](const test::FileEvent& event, long) {
                const bool ofMark = event.path.find("import.job") != std::string::npos ||
                                    event.target.find("import.job") != std::string::npos;
                events.emplace_back(static_cast<int>(events.size()) + 1, ofMark);
            });
            import(kFlags);
        }
        std::string text = std::to_string(events.size()) + "\n";
        for (const auto& [point, ofMark] : events)
            text += ofMark ? std::to_string(point) + "\n" : "";
        return boxes.errors.empty() && platform::writeFile(found, text);
    });
    ASSERT_TRUE(watched.finish());

    Events events;
    std::istringstream lines(readText("points.txt"));
    lines >> events.total;
    for (int point = 0; lines >> point;)
        events.ofMark.push_back(point);
    ASSERT_GT(events.ofMark.size(), std::size_t(2 * kOrders));

    // Before the batch; the marking of the batch and of its first, middle and last documents; its end and what
    // follows it; and points in between. A stop costs a second each, so not every document's marks are tried.
    const std::vector<int>& marks = events.ofMark;
    std::set<int> points{1, marks.front() / 2, marks.front() - 1, events.total};
    for (std::size_t index = 0; index < marks.size(); ++index) {
        if (index < 6 || index == marks.size() / 2 || index + 8 > marks.size())
            points.insert(marks[index]);
    }
    for (const int index : {0, 1, 2})
        points.insert(marks[index] + 1);
    for (const std::size_t index : {marks.size() - 1, marks.size() - 3})
        points.insert(marks[index] + 1);
    const int middle = marks[marks.size() / 2] + 1;
    points.insert(middle);
    for (int point = marks.front(); point < events.total; point += events.total / 6)
        points.insert(point);

    for (const int point : points) {
        prepare(kOrders);
        test::SecondProcess killed([&](test::Peer&) {
            logIn();
            test::dieAtFileEvent(point);
            import(kFlags);
            return true;
        });
        EXPECT_FALSE(killed.finish()) << point;
        restart();
        // Halfway the file is imported again, as the user, or the start, would on finding nothing of it.
        expectWholeOrNothing(kOrders, kFlags, "point " + std::to_string(point) + " of " + std::to_string(events.total),
                             point == middle);
    }
}

}  // namespace
}  // namespace intakedesk
