/*
 * Makes a set of changes to a pair of record files, rebuilds their folder as a power cut would
 * leave it after each logged file call, and reads the records back. The change runs with a
 * FileCallLog around it, the log comes back through a SharedLog, and PowerCuts replays it onto the
 * state from before the change. Each rebuilt folder is judged by comparing contentsOf() with the
 * lists taken before and after the change. The first suite cuts an undisturbed run; the second
 * also makes the file calls of the change fail in turn.
 */
#include "platform/records/tests/power_cuts.h"
#include "platform/records/tests/record_files.h"
#include "tests/support/folders.h"
#include "tests/support/second_process.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>

namespace records::test {
namespace {

using Files = std::array<const char*, 2>;
constexpr Files kOneFolder = {"ONE.DAT", "TWO.DAT"};

// Removes what is in the folder but keeps the folder itself, since leave() and the copy in
// restore() write into it again.
void empty(const std::string& folder)
{
    for (const auto& item : std::filesystem::directory_iterator(folder))
        std::filesystem::remove_all(item.path());
}

void makeFiles(const ::test::TempFolder& folder, const Files& files = kOneFolder)
{
    for (const char* name : files) {
        // Needed for names such as "A/ONE.DAT", whose folder does not exist yet. For a plain name
        // the parent is the temporary folder, and nothing is made.
        std::filesystem::create_directories(std::filesystem::path(folder.path(name)).parent_path());
        RecordFile maker(folder.path(name));
        // Positions count from 1: bytes 1 to 12 hold the name and 13 to 16 the number, which is
        // the layout that entry() builds.
        ASSERT_EQ(maker.create(creationBlock(16, {{.position = 1, .length = 12}, {.position = 13, .length = 4}})),
                  status::kOk);
        // create() works on a position block of its own, so the file still has to be opened before
        // the inserts.
        ASSERT_EQ(maker.open(), status::kOk);
        // The changes count on these rows: the delete looks for row2, and twoFiles() expects row3
        // to be the last.
        for (int number = 1; number <= 3; ++number)
            ASSERT_EQ(maker.insert(entry("row" + std::to_string(number), number)), status::kOk);
    }
}

/// Every record of both files, as the next start reads them; a file that cannot be read whole says so.
std::vector<std::string> contentsOf(const std::string& folder, const Files& files = kOneFolder)
{
    std::vector<std::string> all;
    for (const char* name : files) {
        RecordFile reader((std::filesystem::path(folder) / name).string());
        // A failed open becomes a line of the list instead of ending the test, so a damaged file
        // shows up as a difference from the expected list and is printed with it.
        if (const int opened = reader.open(); opened != status::kOk) {
            all.push_back(std::string(name) + " does not open: " + std::to_string(opened));
            continue;
        }
        int result = reader.get(op::kGetFirst);
        // The file's name goes in front of each record, so that the same row in ONE.DAT and in
        // TWO.DAT stays distinct.
        for (; result == status::kOk; result = reader.get(op::kGetNext))
            all.push_back(name + reader.record);
        // The walk has to stop at the end of the file. Any other status is added as a line, or a
        // file readable only in part could pass for a shorter one.
        if (result != status::kEndOfFile)
            all.push_back(std::string(name) + " ends in " + std::to_string(result));
    }
    return all;
}

/// A change that another process makes, through both files open: true when it answered 0.
struct Change {
    // Becomes the last part of the test's name, so it must be unique in kChanges and hold only
    // letters, digits and underscores.
    const char* name;
    const char* what;
    std::function<bool(RecordFile& one, RecordFile& two)> make;
    Files files = kOneFolder;
};

/// A transaction as a caller makes it: ended when every step answered 0, else aborted.
bool inTransaction(const std::function<bool()>& steps)
{
    // When the begin fails there is no transaction to abort, so this returns at once.
    if (transaction(op::kBeginTransaction) != status::kOk)
        return false;
    if (steps())
        return transaction(op::kEndTransaction) == status::kOk;
    // The abort's own answer is dropped: the caller hears false either way, and the tests then
    // check that nothing of the change is left.
    transaction(op::kAbortTransaction);
    return false;
}

// Touches both files in one transaction: a new row in the first, and row3 of the second going from
// number 3 to 33. The update works on the record that the get before it made current, so their
// order matters.
bool twoFiles(RecordFile& one, RecordFile& two)
{
    return inTransaction([&] {
        return one.insert(entry("new", 9)) == status::kOk && two.get(op::kGetLast) == status::kOk &&
               two.update(entry("row3", 33)) == status::kOk;
    });
}

const Change kChanges[] = {
    {"Insert", "an insert outside a transaction",
     [](RecordFile& one, RecordFile&) { return one.insert(entry("new", 9)) == 0; }},
    {"Delete", "a delete outside a transaction",
     [](RecordFile& one, RecordFile&) {
         // remove() takes the current record, so the get must have found row2 first.
         return one.get(op::kGetEqual, 0, entry("row2", 0)) == status::kOk && one.remove() == status::kOk;
     }},
    {"ThirtyInserts", "a transaction of 30 inserts into one file",
     [](RecordFile& one, RecordFile&) {
         return inTransaction([&] {
             for (int number = 0; number < 30; ++number) {
                 // Gives bulk0 to bulk29 the numbers 100 to 129, apart from the 1 to 3 of the rows
                 // already there. The first insert that fails ends the steps, and inTransaction()
                 // aborts.
                 if (one.insert(entry("bulk" + std::to_string(number), 100 + number)) != status::kOk)
                     return false;
             }
             return true;
         });
     }},
    {"TwoFiles", "a transaction over two files", twoFiles},
    {"TwoFolders", "a transaction over two files in two folders", twoFiles, {"A/ONE.DAT", "B/TWO.DAT"}},
};

class PowerCut : public testing::TestWithParam<Change> {};

TEST_P(PowerCut, AChangeThatAnsweredZeroOutlastsACutAndOneCutBeforeIsWholeOrNotThere)
{
    const Change& change = GetParam();
    const ::test::TempFolder folder;
    // Must exist before the second process starts, as the memory is shared by being inherited.
    SharedLog log;
    makeFiles(folder, change.files);
    const std::vector<std::string> before = contentsOf(folder.path(), change.files);
    // Reads the folder as the synced starting point, so it has to come before the change.
    PowerCuts cuts(folder.path());
    {
        ::test::SecondProcess maker([&](::test::Peer&) {
            RecordFile one(folder.path(change.files[0]));
            RecordFile two(folder.path(change.files[1]));
            if (one.open() != status::kOk || two.open() != status::kOk)
                return false;
            // Starts after both files are open and stops before they close, so the cut points are
            // the calls of the change alone.
            FileCallLog calls(folder.path());
            const bool made = change.make(one, two);
            calls.stop();
            return log.keep(calls) && made;
        });
        ASSERT_TRUE(maker.finish());
    }
    const std::vector<std::string> after = contentsOf(folder.path(), change.files);
    // If the change altered nothing, both lists would be equal and the comparisons below could not
    // tell a lost change from a kept one.
    ASSERT_NE(after, before);
    cuts.follow(log.entries());
    ASSERT_GT(cuts.points(), 3U);

    // The cut after the last call is one just after the answer. Once a cut finds the change made, every later one must.
    for (const CutLeaves leaves : kEveryCut) {
        bool made = false;
        // Runs from 0, before the first call, up to and including points(): a log of 5 calls gives
        // 6 cuts for each kind of loss.
        for (std::size_t calls = 0; calls <= cuts.points(); ++calls) {
            // In the folder itself: a journal names its super-journal by the whole path.
            empty(folder.path());
            ASSERT_TRUE(cuts.leave(calls, leaves, folder.path())) << "at call " << calls;
            const std::vector<std::string> seen = contentsOf(folder.path(), change.files);
            const auto where = testing::Message()
                               << change.what << ", a cut that leaves " << static_cast<int>(leaves) << " after call "
                               << calls << " of " << cuts.points() << ": " << testing::PrintToString(seen);
            if (made || calls == cuts.points())
                EXPECT_EQ(seen, after) << where;
            else
                EXPECT_TRUE(seen == before || seen == after) << where;
            // Stays true once set. If the lists read before, after, before, the third one fails,
            // because a change that has once lasted may not vanish again.
            made = made || seen == after;
        }
    }
}

class PowerCutAfterAFailure : public testing::TestWithParam<Change> {};

TEST_P(PowerCutAfterAFailure, AChangeWhoseWriteSyncOrDeleteFailedIsWholeOrNotThereAfterACut)
{
    // Each call of the change fails in turn, with either error, and then the power goes at each point after it: a
    // failed sync must not leave a file written whose journal a power cut can take, nor a change that was answered
    // as failed in one file and not in the other.
    const Change& change = GetParam();
    const ::test::TempFolder folder;
    SharedLog log;
    // Keeps an untouched copy of the files, from which each run starts and from which the cuts are
    // replayed.
    const ::test::TempFolder pristine;
    makeFiles(pristine, change.files);
    const std::vector<std::string> before = contentsOf(pristine.path(), change.files);
    const auto restore = [&] {
        empty(folder.path());
        std::filesystem::copy(pristine.path(), folder.path(), std::filesystem::copy_options::recursive);
    };
    const auto make = [&](int failAt, int error) {
        RecordFile one(folder.path(change.files[0]));
        RecordFile two(folder.path(change.files[1]));
        if (one.open() != status::kOk || two.open() != status::kOk)
            return false;
        // The log is set up before the failure is armed, and both come after the opens, so opening
        // the files is not part of what is logged.
        FileCallLog calls(folder.path());
        ::test::failAtFileEvent(failAt, error);
        const bool made = change.make(one, two);
        calls.stop();
        // keep() stands first so that the log is handed over also when the change failed; the cuts
        // after a failure need it.
        return log.keep(calls) && made;
    };
    restore();
    {
        ::test::SecondProcess whole([&](::test::Peer&) { return make(0, EIO); });
        ASSERT_TRUE(whole.finish());
    }
    const std::vector<std::string> after = contentsOf(folder.path(), change.files);
    ASSERT_NE(after, before);

    for (const int error : {EIO, ENOSPC}) {
        const int points = ::test::runAtEachFailPoint({
            .error = error,
            .prepare = restore,
            .run = make,
            .check =
                [&](int failAt, bool made) {
                    // Checks the folder as the run left it, with no cut yet: the records must
                    // agree with the answer. This has to come before the folder is emptied for the
                    // cuts.
                    EXPECT_EQ(contentsOf(folder.path(), change.files), made ? after : before)
                        << change.what << ", error " << error << " at " << failAt;
                    // The cuts after a full disk's failures take the paths of EIO's: once is enough for the time
                    // that every cut at every point costs.
                    if (error != EIO) {
                        restore();
                        return;
                    }
                    // Starts from the pristine copy because the folder already holds the outcome
                    // of the run. Names in the log are relative, so they fit both.
                    PowerCuts cuts(pristine.path());
                    cuts.follow(log.entries());
                    for (const CutLeaves leaves : kEveryCut) {
                        for (std::size_t calls = 0; calls <= cuts.points(); ++calls) {
                            // In the folder itself: a journal names its super-journal by the whole path.
                            empty(folder.path());
                            ASSERT_TRUE(cuts.leave(calls, leaves, folder.path()));
                            const std::vector<std::string> seen = contentsOf(folder.path(), change.files);
                            const auto where = testing::Message()
                                               << change.what << ", error " << error << " at " << failAt
                                               << ", a cut that leaves " << static_cast<int>(leaves) << " after call "
                                               << calls << " of " << cuts.points() << ": "
                                               << testing::PrintToString(seen);
                            // After the last call the answer has been given and the records must
                            // match it. Earlier cuts may show either list, and here a change seen
                            // at one point may be gone at a later one, as a failed change can be
                            // taken back.
                            if (calls == cuts.points())
                                EXPECT_EQ(seen, made ? after : before) << where;
                            else
                                EXPECT_TRUE(seen == before || seen == after) << where;
                        }
                    }
                    restore();
                },
        });
        // Guards against a run in which hardly any call was reached and the checks above saw next
        // to nothing.
        EXPECT_GT(points, 5);
    }
}

INSTANTIATE_TEST_SUITE_P(Changes, PowerCutAfterAFailure, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<Change>& change) { return change.param.name; });

INSTANTIATE_TEST_SUITE_P(Changes, PowerCut, testing::ValuesIn(kChanges),
                         [](const testing::TestParamInfo<Change>& change) { return change.param.name; });

}  // namespace
}  // namespace records::test
