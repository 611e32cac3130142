/*
 * Exercises SimpleUtil on real files in a temporary folder, comparing either the exact bytes or
 * the records read back through a fresh reader. The first tests pin down the text format and the
 * refusals; the later ones bring in a second process, a full disk or faults at numbered file
 * events. Several of those share a pattern: note the records before a change, make it once
 * undisturbed to learn the records after it, then repeat it from restored content and accept no
 * third state. Fault hooks are armed after the SimpleUtil under test is constructed.
 */
#include "kernel/data/taskfile/simple_util.h"

#include "kernel/data/io/share.h"
#include "kernel/data/taskfile/locked_rewrite.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/encoding.h"
#include "platform/os/file.h"
#include "platform/records/tests/power_cuts.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/folders.h"
#include "tests/support/full_disk.h"
#include "tests/support/second_process.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <utility>

namespace core {
namespace {

// 76 bytes in all: 19 for the head and 19 for each of the three records. The disk limits in
// AFailedWriteChangesNothing depend on these sizes.
const std::string kThree =
    "[T]\r\nNUM=00000003\r\n[00000001]\r\nA = 1\r\n[00000002]\r\nB = 2\r\n[00000003]\r\nC = 3\r\n";

const std::string kPayees = "[PAYEE]\r\nNUM=00000003\r\n[00000001]\r\nNAME = Канцтовары\r\nSH_NAME = Бумага\r\n"
                            "[00000002]\r\nNAME = Ромашка\r\n[00000003]\r\nNAME = Лютик\r\n"_dos;
// Put in place of record 0 of kPayees, it has a longer name and one more field, so the text of the
// two records behind it has to move.
const SimpleRecord kLonger{
    {"NAME", "Канцтовары и хозяйственные товары"_dos}, {"SH_NAME", "Бумага"_dos}, {"INN", "7700000000"}};

/// What another workstation reads, as the templates list does.
std::vector<SimpleRecord> recordsIn(const std::string& path)
{
    // Opened without a section name, so a missing file fails the expectation below instead of
    // being created.
    SimpleUtil reader(path);
    std::vector<SimpleRecord> all;
    EXPECT_TRUE(reader.open());
    for (bool found = reader.getFirst(); found; found = reader.getNext())
        all.push_back(reader.getRecord());
    return all;
}

std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& item : std::filesystem::directory_iterator(folder))
        names.push_back(item.path().filename().string());
    // Directory iteration has no specified order; sorting lets the result be compared with a fixed
    // list.
    std::ranges::sort(names);
    return names;
}

void empty(const std::string& folder)
{
    for (const auto& item : std::filesystem::directory_iterator(folder))
        std::filesystem::remove(item.path());
}

class RecordFile : public testing::Test {
protected:
    // The share mode is not part of any one SimpleUtil, so it is set to false again for whichever
    // test runs next in this process.
    ~RecordFile() override { setShareMode(false); }

    std::string text() const { return folder.read("t.dat"); }

    // Must stay declared before `file`, which takes its path from it. Destruction runs the other
    // way, so the SimpleUtil goes before its folder.
    const test::TempFolder folder;
    SimpleUtil file{folder.path("t.dat")};
};

TEST_F(RecordFile, IsCreatedOnlyWithASectionName)
{
    // Without a section name a missing file is refused. The || goes on to deleteRec only because
    // open has returned false, so both calls are tried.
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
    // The lookup by name passes over the blank line inside the record, but stops at the next
    // heading: C belongs to record 2 and is not found.
    EXPECT_EQ(file.getValue("B"), "2");
    EXPECT_FALSE(file.getValue("C"));
    // Reading pair by pair keeps the blanks that end a value. The following call meets the blank
    // line and gives an empty pair, although B comes after it.
    EXPECT_EQ(file.getSValue(false), (SimplePair{"A", "1  "}));
    EXPECT_EQ(file.getSValue(true), SimplePair{});

    ASSERT_TRUE(file.getNext());
    EXPECT_EQ(file.getRecord(), (SimpleRecord{{"C", "3"}}));
    EXPECT_FALSE(file.getNext());
}

TEST_F(RecordFile, DeletionRenumbersAndKeepsLinesOfAnyLength)
{
    const std::string longLine = "L = " + std::string(20'000, 'x') + "\r\n";
    // The long line follows C = 3 without a heading of its own, so it belongs to the third record
    // and must travel with it.
    folder.write("t.dat", kThree + longLine);
    // Indexes count from 0 while headings count from 1: with three records 0 to 2 are valid, so 3
    // is already out of range.
    EXPECT_FALSE(file.deleteRec(5) || file.deleteRec(3) || file.deleteRec(-1));
    EXPECT_EQ(text(), kThree + longLine);

    EXPECT_TRUE(file.deleteRec(0));
    EXPECT_EQ(text(), "[T]\r\nNUM=00000002\r\n[00000001]\r\nB = 2\r\n[00000002]\r\nC = 3\r\n" + longLine);
    // Index 1 is now the former third record, which takes its 20,000-character line with it.
    EXPECT_TRUE(file.deleteRec(1));
    EXPECT_EQ(text(), "[T]\r\nNUM=00000001\r\n[00000001]\r\nB = 2\r\n");
}

TEST_F(RecordFile, AGrownRecordKeepsTheNextIntact)
{
    folder.write("t.dat", kThree);
    // The line feed in the value is written as a blank. Otherwise [00000009] would start a line of
    // its own and read as a heading.
    EXPECT_TRUE(file.updateRec(1, {{"B", "two\n[00000009]"}}));
    EXPECT_EQ(text(), std::string(kThree).replace(kThree.find("B = 2"), 5, "B = two [00000009]"));
}

TEST_F(RecordFile, CopesWithAFileEditedByHand)
{
    // A leading note, bare line feeds, unpadded numbers and no line end after the last field. The
    // insert rewrites the NUM line in full form and ends the last line before adding its heading;
    // the other lines keep their bytes.
    folder.write("t.dat", "; note\n[T]\nNUM=1\n[1]\nA = 1");
    EXPECT_TRUE(file.insertRec("T", {{"B", "2"}}));
    EXPECT_EQ(text(), "; note\n[T]\nNUM=00000002\r\n[1]\nA = 1\r\n[00000002]\r\nB = 2\r\n");
}

TEST_F(RecordFile, AFailedWriteChangesNothing)
{
    folder.write("t.dat", kThree);
    const SimpleRecord big{{"X", std::string(100, 'x')}};
    // The temporary FullDisk lives until the whole initializer has been evaluated, so it covers
    // both changes and is gone before the file is read back. The limit is 76 + 20 = 96, while the
    // new value alone has 100 characters.
    const bool grown = (test::FullDisk(kThree.size() + 20), file.insertRec("T", big) || file.updateRec(0, big));
    // A successful delete would leave 57 bytes, more than the 40 given here, so even a change that
    // shrinks the file can fail.
    const bool deleted = (test::FullDisk(40), file.deleteRec(0));
    EXPECT_FALSE(grown || deleted);
    // Here the disk is not limited: a value of kMaxLineLength characters leaves no room on the
    // line for its name, and the insert is refused.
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
            // One undisturbed run supplies the expected result, so the cases need no hand-written
            // outcome.
            test::SecondProcess whole([&](test::Peer&) {
                SimpleUtil file(folder.path("t.dat"));
                return make(file);
            });
            ASSERT_TRUE(whole.finish()) << change;
        }
        const std::vector<SimpleRecord> after = records();
        // If the change did nothing, before and after would be equal and the check at each kill
        // point would prove nothing.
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
                    // A run that ended must show the new records; one that was killed may show
                    // either set, but never a mixture.
                    EXPECT_TRUE(seen == after || (!ended && seen == before)) << change;
                    EXPECT_FALSE(ended && rewriteCutShort(folder.path("t.dat"))) << change;
                },
        });
        // Guards against a loop that passes because hardly any kill points were reached.
        EXPECT_GT(points, 2) << change;
    }
}

TEST_F(RecordFile, TwoProcessesLoseNoRecord)
{
    setShareMode(true);
    const auto insertMany = [&] {
        for (int inserted = 0; inserted < 50;) {
            // Busy means that the other process has the file, so the same insert is tried again
            // without being counted. Any other error ends the loop as a failure.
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
    // Comparing the parsed text with the bytes catches damage that the count of 100 would miss.
    // The writer of SimpleTask adds one blank line after the section, hence the extra line end.
    EXPECT_EQ(task.toText(), text() + "\r\n");
}

TEST_F(RecordFile, AReaderNeverReadsARewriteUnderWay)
{
    // Another workstation is stopped at each call of a change; whoever reads meanwhile, having opened the file before
    // or after it began, reads the old records or the new. The lock counts in both share modes.
    for (const bool shared : {true, false}) {
        setShareMode(shared);
        folder.write("t.dat", kPayees);
        const std::vector<SimpleRecord> before = recordsIn(folder.path("t.dat"));
        ASSERT_TRUE(SimpleUtil(folder.path("t.dat")).updateRec(0, kLonger));
        const std::vector<SimpleRecord> after = recordsIn(folder.path("t.dat"));
        int paused = 0;
        // The number of file events is not known beforehand. The loop goes on until the writer
        // finishes without having reached event number `event`.
        for (int event = 1;; ++event) {
            folder.write("t.dat", kPayees);
            // Opened before the writer starts, so this reader holds the file across the beginning
            // of the change.
            SimpleUtil early(folder.path("t.dat"));
            ASSERT_TRUE(early.open());
            test::SecondProcess writer([&](test::Peer& peer) {
                // Set in the writer too, so that both processes work in the same share mode.
                setShareMode(shared);
                SimpleUtil file(folder.path("t.dat"));
                test::pauseAtFileEvent(event, [&] {
                    peer.signal();
                    peer.await();
                });
                return file.updateRec(0, kLonger);
            });
            // False means the change ran to its end without a pause, so there are no further
            // points to try.
            if (!writer.await()) {
                EXPECT_TRUE(writer.finish());
                break;
            }
            ++paused;
            std::vector<SimpleRecord> seenEarly;
            for (bool found = early.getFirst(); found; found = early.getNext())
                seenEarly.push_back(early.getRecord());
            const std::vector<SimpleRecord> seenLate = recordsIn(folder.path("t.dat"));
            // The early reader must see the old records at each pause, whereas one that opens the
            // file now may get either set.
            EXPECT_EQ(seenEarly, before) << "paused at " << event;
            EXPECT_TRUE(seenLate == before || seenLate == after) << "paused at " << event << ": " << seenLate.size();
            writer.signal();
            EXPECT_TRUE(writer.finish());
            EXPECT_EQ(recordsIn(folder.path("t.dat")), after);
        }
        EXPECT_GT(paused, 5);
    }
}

// A workstation that cannot have the lock reads beside its holder, and the holder's whole change, begun and ended
// while the reader was between opening the file and reading it, leaves it the old records or the new, never the head
// of the new text cut to the old one's length.
TEST_F(RecordFile, AReaderHeldUpInItsReadSeesNoChangeMadeMeanwhile)
{
    folder.write("t.dat", kPayees);
    const std::vector<SimpleRecord> before = recordsIn(folder.path("t.dat"));
    test::SecondProcess writer([&](test::Peer& peer) {
        SimpleUtil file(folder.path("t.dat"));
        if (!file.open() || !file.lockFile())
            return false;
        peer.signal();  // it holds the lock, as a workstation that finds a record to change does
        peer.await();
        // The byte after the lock is a reader's while it reads beside a holder; a rewrite waits for it.
        auto probe = platform::File::open(folder.path("t.dat"), {.access = platform::Access::ReadWrite});
        // A probe that cannot open the file or take the byte is counted as a reader inside.
        const bool readerInside = !(probe && probe->tryLock(1'000'001, 1));
        // A reader inside has to be released before the update: the update waits for the reader's
        // byte, while the reader waits for this signal, and neither would move. With no reader
        // inside, the signal comes after the update, so the whole change falls within the reader's
        // pause.
        if (readerInside)
            peer.signal();
        // Gives up the probe's own lock and handle, since the rewrite needs that byte free.
        probe.reset();
        const bool updated = file.updateRec(0, kLonger);
        if (!readerInside)
            peer.signal();
        return updated;
    });
    ASSERT_TRUE(writer.await());
    std::vector<SimpleRecord> seen;
    {
        bool paused = false;
        const test::FileReadHook slow("t.dat", [&](const std::string&, std::int64_t) {
            // Only the first read pauses. A second pause would wait for a signal that the writer
            // never sends.
            if (!std::exchange(paused, true)) {
                writer.signal();
                EXPECT_TRUE(writer.await());
            }
            return 0;
        });
        seen = recordsIn(folder.path("t.dat"));
    }
    EXPECT_TRUE(writer.finish());
    const std::vector<SimpleRecord> after = recordsIn(folder.path("t.dat"));
    ASSERT_NE(after, before);
    EXPECT_TRUE(seen == before || seen == after) << seen.size() << " records";
}

TEST_F(RecordFile, AKillLeavesNothingBesideTheFileOnceTheNextChangeIsMade)
{
    const int points = test::runAtEachKillPoint({
        .prepare =
            [&] {
                // Emptying the folder keeps what one kill left behind from being counted against
                // the next.
                empty(folder.path());
                folder.write("t.dat", kThree);
            },
        .run =
            [&](int killAt) {
                SimpleUtil file(folder.path("t.dat"));
                test::dieAtFileEvent(killAt);
                return file.insertRec("T", kLonger);
            },
        .check =
            [&](bool) {
                // A killed insert may leave other files for a while; the next change has to
                // succeed in spite of them and clear them away.
                EXPECT_TRUE(SimpleUtil(folder.path("t.dat")).insertRec("T", {{"C", "3"}}));
                EXPECT_EQ(namesIn(folder.path()), std::vector<std::string>{"t.dat"});
            },
    });
    EXPECT_GT(points, 3);
}

TEST_F(RecordFile, AChangeThatFailedComesNotBackAfterAPowerCut)
{
    // Each call of a change fails in turn, with either error, and then the power goes at each point after it: what
    // the next start reads is the old records or, only where the change was answered as made, the new.
    using records::test::CutLeaves;
    records::test::SharedLog log;
    // Keeps the content from before the change as the starting point for replaying the recorded
    // calls; `cut` receives the state after each simulated power cut.
    const test::TempFolder pristine;
    const test::TempFolder cut;
    pristine.write("t.dat", kPayees);
    const std::vector<SimpleRecord> before = recordsIn(pristine.path("t.dat"));
    folder.write("t.dat", kPayees);
    ASSERT_TRUE(SimpleUtil(folder.path("t.dat")).updateRec(0, kLonger));
    const std::vector<SimpleRecord> after = recordsIn(folder.path("t.dat"));
    for (const int error : {EIO, ENOSPC}) {
        const int points = test::runAtEachFailPoint({
            .error = error,
            .prepare =
                [&] {
                    empty(folder.path());
                    folder.write("t.dat", kPayees);
                },
            .run =
                [&](int failAt, int error) {
                    SimpleUtil file(folder.path("t.dat"));
                    records::test::FileCallLog calls(folder.path());
                    test::failAtFileEvent(failAt, error);
                    const bool made = file.updateRec(0, kLonger);
                    calls.stop();
                    // The log is kept first: with the operands reversed, a failed change would
                    // skip keep, and the check would replay the wrong calls.
                    return log.keep(calls) && made;
                },
            .check =
                [&](int failAt, bool made) {
                    records::test::PowerCuts cuts(pristine.path());
                    cuts.follow(log.entries());
                    for (const CutLeaves leaves : records::test::kEveryCut) {
                        // Runs up to and including points(), the cut that comes after the last
                        // recorded call.
                        for (std::size_t calls = 0; calls <= cuts.points(); ++calls) {
                            empty(cut.path());
                            ASSERT_TRUE(cuts.leave(calls, leaves, cut.path()));
                            const std::vector<SimpleRecord> seen = recordsIn(cut.path("t.dat"));
                            const auto where = testing::Message()
                                               << "error " << error << " at " << failAt << ", a cut that leaves "
                                               << static_cast<int>(leaves) << " after call " << calls << " of "
                                               << cuts.points() << ": " << seen.size() << " records";
                            const bool last = calls == cuts.points();
                            // Before the last call either set is accepted. After it the answer
                            // decides: with 8 points and a failed change, cuts 0 to 7 may show old
                            // or new records, but cut 8 must show the old; had the change been
                            // made, cut 8 must show the new.
                            EXPECT_TRUE(seen == before ? !(made && last) : seen == after && (made || !last)) << where;
                        }
                    }
                    // Without a power cut the file has to agree with the answer given to the
                    // caller.
                    EXPECT_EQ(recordsIn(folder.path("t.dat")), made ? after : before) << "at " << failAt;
                },
        });
        EXPECT_GT(points, 5);
    }
}

}  // namespace
}  // namespace core
