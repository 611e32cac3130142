#include "kernel/data/taskfile/simple_util.h"

#include "kernel/data/io/share.h"
#include "kernel/data/taskfile/locked_rewrite.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/encoding.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/folders.h"
#include "tests/support/full_disk.h"
#include "tests/support/second_process.h"

#include <gtest/gtest.h>

#include <functional>

namespace core {
namespace {

const std::string kThree =
    "[T]\r\nNUM=00000003\r\n[00000001]\r\nA = 1\r\n[00000002]\r\nB = 2\r\n[00000003]\r\nC = 3\r\n";

class RecordFile : public testing::Test {
protected:
    ~RecordFile() override { setShareMode(false); }

    std::string text() const { return folder.read("t.dat"); }

    const test::TempFolder folder;
    SimpleUtil file{folder.path("t.dat")};
};

TEST_F(RecordFile, IsCreatedOnlyWithASectionName)
{
    EXPECT_FALSE(file.open() || file.deleteRec(0));
    EXPECT_TRUE(file.open("T"));
    EXPECT_EQ(text(), "[T]\r\nNUM=00000000\r\n");

    EXPECT_TRUE(file.insertRec("T", {{"A", "1"}}) && file.insertRec("T", {{"B", "2"}}) &&
                file.insertRec("T", {{"C", "3"}}));
    EXPECT_EQ(text(), kThree);
}

TEST_F(RecordFile, IsWalkedRecordByRecord)
{
    folder.write("t.dat", "[T]\r\nNUM=00000002\r\n[00000001]\r\nA = 1  \r\n\r\nB = 2\r\n[00000002]\r\nC = 3\r\n");
    ASSERT_TRUE(file.open() && file.getFirst());
    EXPECT_EQ(file.getValue("B"), "2");
    EXPECT_FALSE(file.getValue("C"));
    EXPECT_EQ(file.getSValue(false), (SimplePair{"A", "1  "}));
    EXPECT_EQ(file.getSValue(true), SimplePair{});

    ASSERT_TRUE(file.getNext());
    EXPECT_EQ(file.getRecord(), (SimpleRecord{{"C", "3"}}));
    EXPECT_FALSE(file.getNext());
}

TEST_F(RecordFile, DeletionRenumbersAndKeepsLinesOfAnyLength)
{
    const std::string longLine = "L = " + std::string(20'000, 'x') + "\r\n";
    folder.write("t.dat", kThree + longLine);
    EXPECT_FALSE(file.deleteRec(5) || file.deleteRec(3) || file.deleteRec(-1));
    EXPECT_EQ(text(), kThree + longLine);

    EXPECT_TRUE(file.deleteRec(0));
    EXPECT_EQ(text(), "[T]\r\nNUM=00000002\r\n[00000001]\r\nB = 2\r\n[00000002]\r\nC = 3\r\n" + longLine);
    EXPECT_TRUE(file.deleteRec(1));
    EXPECT_EQ(text(), "[T]\r\nNUM=00000001\r\n[00000001]\r\nB = 2\r\n");
}

TEST_F(RecordFile, AGrownRecordKeepsTheNextIntact)
{
    folder.write("t.dat", kThree);
    EXPECT_TRUE(file.updateRec(1, {{"B", "two\n[00000009]"}}));
    EXPECT_EQ(text(), std::string(kThree).replace(kThree.find("B = 2"), 5, "B = two [00000009]"));
}

TEST_F(RecordFile, CopesWithAFileEditedByHand)
{
    folder.write("t.dat", "; note\n[T]\nNUM=1\n[1]\nA = 1");
    EXPECT_TRUE(file.insertRec("T", {{"B", "2"}}));
    EXPECT_EQ(text(), "; note\n[T]\nNUM=00000002\r\n[1]\nA = 1\r\n[00000002]\r\nB = 2\r\n");
}

TEST_F(RecordFile, AFailedWriteChangesNothing)
{
    folder.write("t.dat", kThree);
    const SimpleRecord big{{"X", std::string(100, 'x')}};
    const bool grown = (test::FullDisk(kThree.size() + 20), file.insertRec("T", big) || file.updateRec(0, big));
    const bool deleted = (test::FullDisk(40), file.deleteRec(0));
    EXPECT_FALSE(grown || deleted);
    EXPECT_FALSE(file.insertRec("T", {{"X", std::string(kMaxLineLength, 'x')}}));
    EXPECT_EQ(text(), kThree);
}

TEST_F(RecordFile, AKillAtAnyWriteOfAChangeLeavesTheOldRecordsOrTheNew)
{
    const std::string payees = "[PAYEE]\r\nNUM=00000003\r\n[00000001]\r\nNAME = Канцтовары\r\nSH_NAME = Бумага\r\n"
                               "[00000002]\r\nNAME = Ромашка\r\n[00000003]\r\nNAME = Лютик\r\n"_dos;
    const SimpleRecord longer{
        {"NAME", "Канцтовары и хозяйственные товары"_dos}, {"SH_NAME", "Бумага"_dos}, {"INN", "7700000000"}};
    const struct {
        const char* change;
        std::function<bool(SimpleUtil&)> make;
    } cases[] = {
        {"an edit that makes a record longer", [&](SimpleUtil& file) { return file.updateRec(0, longer); }},
        {"an edit that makes it shorter",
         [](SimpleUtil& file) {
             return file.updateRec(0, {{"NAME", "X"}});
         }},
        {"an insert", [&](SimpleUtil& file) { return file.insertRec("PAYEE", longer); }},
        {"a delete", [](SimpleUtil& file) { return file.deleteRec(0); }},
    };
    // What another workstation reads, without the lock, as the templates list does.
    const auto records = [&] {
        SimpleUtil reader(folder.path("t.dat"));
        std::vector<SimpleRecord> all;
        EXPECT_TRUE(reader.open());
        for (bool found = reader.getFirst(); found; found = reader.getNext())
            all.push_back(reader.getRecord());
        return all;
    };
    for (const auto& item : cases) {
        const char* const change = item.change;
        const std::function<bool(SimpleUtil&)>& make = item.make;
        folder.write("t.dat", payees);
        const std::vector<SimpleRecord> before = records();
        {
            test::SecondProcess whole([&](test::Peer&) {
                SimpleUtil file(folder.path("t.dat"));
                return make(file);
            });
            ASSERT_TRUE(whole.finish()) << change;
        }
        const std::vector<SimpleRecord> after = records();
        ASSERT_NE(after, before) << change;
        const int points = test::runAtEachKillPoint({
            .prepare = [&] { folder.write("t.dat", payees); },
            .run =
                [&](int killAt) {
                    SimpleUtil file(folder.path("t.dat"));
                    test::dieAtFileEvent(killAt);
                    return make(file);
                },
            .check =
                [&](bool ended) {
                    const std::vector<SimpleRecord> seen = records();
                    EXPECT_TRUE(seen == after || (!ended && seen == before)) << change;
                    EXPECT_FALSE(ended && rewriteCutShort(folder.path("t.dat"))) << change;
                },
        });
        EXPECT_GT(points, 2) << change;
    }
}

TEST_F(RecordFile, TwoProcessesLoseNoRecord)
{
    setShareMode(true);
    const auto insertMany = [&] {
        for (int inserted = 0; inserted < 50;) {
            if (file.insertRec("T", {{"N", "1"}}))
                ++inserted;
            else if (platform::lastError() != platform::FileError::Busy)
                return false;
        }
        return true;
    };
    test::SecondProcess other([&](test::Peer&) { return insertMany(); });
    EXPECT_TRUE(insertMany());
    EXPECT_TRUE(other.finish());

    const SimpleTask task = SimpleTask::fromText(text());
    EXPECT_EQ(task.section("T").getCount(), 100);
    EXPECT_EQ(task.toText(), text() + "\r\n");
}

}  // namespace
}  // namespace core
