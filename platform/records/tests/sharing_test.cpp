/*
 * Checks what position blocks and processes that share one file see of each other: record locks,
 * exclusive opens, a create over a file in use, transactions and simultaneous inserts. The fixture
 * makes a file with the rows 1 to 3. Where a second process is needed, both sides take turns by
 * signal and await, so each step on one side has to be matched on the other; a changed step in one
 * needs the same change in the other. Locks between two blocks of one process are tested without
 * it.
 */
#include "platform/records/tests/record_files.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/folders.h"
#include "tests/support/second_process.h"

#include <gtest/gtest.h>

#include <set>

namespace records::test {
namespace {

/// Key 0 the name, unique; key 1 the number, with duplicates.
std::string block16()
{
    // The name takes bytes 1 to 12, so the number starts at position 13.
    return creationBlock(16, {{.position = 1, .length = 12},
                              {.position = 13,
                               .length = 4,
                               .type = key_type::kInteger,
                               .flags = key_flag::kDuplicates | key_flag::kModifiable}});
}

/// Retries while another workstation holds the file, as the tables above do.
int patiently(const std::function<int()>& call)
{
    int result = status::kOk;
    // Any status but kFileLocked ends the loop, success and other failures alike. After 64 refused
    // tries the last kFileLocked is returned, so a caller that expects kOk still notices.
    for (int tries = 0; tries < 64 && (result = call()) == status::kFileLocked; ++tries) {
    }
    return result;
}

class Sharing : public testing::Test {
protected:
    // Also called within a test to put the three rows back. It creates over the existing file, so
    // no block may still have that file open.
    void SetUp() override
    {
        RecordFile maker(path);
        ASSERT_EQ(maker.create(block16()), status::kOk);
        ASSERT_EQ(maker.open(), status::kOk);
        for (int number = 1; number <= 3; ++number)
            ASSERT_EQ(maker.insert(entry("row" + std::to_string(number), number)), status::kOk);
    }

    const ::test::TempFolder folder;
    const std::string path = folder.path("SHARED.DAT");
};

// On POSIX systems a process that closes one descriptor of a file drops its record locks on that
// file, also those taken through another descriptor. The holder therefore opens and closes the
// file a second time, and its lock must outlast that.
TEST_F(Sharing, ALockHoldsAgainstAnotherProcessAcrossTheHoldersOtherOpens)
{
    ::test::SecondProcess holder([&](::test::Peer& test) {
        // The holder goes through three stages and signals after each: row2 locked, the file
        // opened and closed once more, row2 unlocked.
        RecordFile file(path);
        EXPECT_EQ(file.open(), status::kOk);
        EXPECT_EQ(file.get(op::kGetEqual + bias::kSingleNoWait, 0, entry("row2", 0)), status::kOk);
        test.signal();
        test.await();
        {
            RecordFile again(path);
            EXPECT_EQ(again.open(), status::kOk);
            EXPECT_EQ(again.get(op::kGetFirst), status::kOk);
            EXPECT_EQ(again.close(), status::kOk);
        }
        test.signal();
        test.await();
        EXPECT_EQ(file.unlock(0), status::kOk);
        test.signal();
        // Waits with the file still open, so that it is the unlock that frees the row, not the end
        // of the process.
        test.await();
        return true;
    });
    ASSERT_TRUE(holder.await());

    RecordFile file(path);
    ASSERT_EQ(file.open(), status::kOk);
    // Run once for each of the holder's first two stages. Locking reads are refused with and
    // without waiting, and so are update and delete after a plain read. That row3 can be locked
    // shows that the lock covers one record and not the file.
    const auto expectLocked = [&] {
        EXPECT_EQ(file.get(op::kGetEqual + bias::kSingleNoWait, 0, entry("row2", 0)), status::kRecordLocked);
        EXPECT_EQ(file.get(op::kGetEqual + bias::kSingleWait, 0, entry("row2", 0)), status::kRecordLocked);
        ASSERT_EQ(file.get(op::kGetEqual, 0, entry("row2", 0)), status::kOk);  // reading needs no lock
        EXPECT_EQ(file.update(entry("row2", 20)), status::kRecordLocked);
        EXPECT_EQ(file.remove(), status::kRecordLocked);
        EXPECT_EQ(file.get(op::kGetEqual + bias::kSingleNoWait, 0, entry("row3", 0)), status::kOk);
    };
    expectLocked();
    holder.signal();
    ASSERT_TRUE(holder.await());
    expectLocked();
    holder.signal();
    ASSERT_TRUE(holder.await());
    EXPECT_EQ(file.get(op::kGetEqual + bias::kSingleNoWait, 0, entry("row2", 0)), status::kOk);
    EXPECT_EQ(file.update(entry("row2", 20)), status::kOk);
    EXPECT_TRUE(holder.finish());
}

TEST_F(Sharing, LocksAreHeldPerPositionBlock)
{
    RecordFile holder(path);
    RecordFile other(path);
    ASSERT_EQ(holder.open(), status::kOk);
    ASSERT_EQ(other.open(), status::kOk);
    // Tries to lock the row and lets go at once, so that the probe itself leaves no lock for later
    // steps. The result of the unlock does not matter, since after a refusal there may be nothing
    // to free.
    const auto lockedFor = [&](RecordFile& file, int number) {
        const int result = file.get(op::kGetEqual + bias::kSingleNoWait, 0, entry("row" + std::to_string(number), 0));
        file.unlock(0);
        return result == status::kRecordLocked;
    };

    // A single lock moves with the next one; multiple locks add up.
    ASSERT_EQ(holder.get(op::kGetEqual + bias::kSingleNoWait, 0, entry("row1", 0)), status::kOk);
    ASSERT_EQ(holder.get(op::kGetEqual + bias::kSingleNoWait, 0, entry("row2", 0)), status::kOk);
    EXPECT_FALSE(lockedFor(other, 1));
    EXPECT_TRUE(lockedFor(other, 2));
    ASSERT_EQ(holder.unlock(0), status::kOk);
    EXPECT_FALSE(lockedFor(other, 2));

    // Keeps the position of row1, which is needed below to free this one lock among several and to
    // read the row directly.
    std::uint32_t first = 0;
    ASSERT_EQ(holder.get(op::kGetEqual + bias::kMultipleNoWait, 0, entry("row1", 0)), status::kOk);
    ASSERT_EQ(holder.position(first), status::kOk);
    // The reads go on from row1 to row2 and row3, each adding its lock to those before.
    ASSERT_EQ(holder.get(op::kGetNext + bias::kMultipleNoWait), status::kOk);
    ASSERT_EQ(holder.get(op::kGetNext + bias::kMultipleNoWait), status::kOk);
    EXPECT_TRUE(lockedFor(other, 1) && lockedFor(other, 2) && lockedFor(other, 3));
    // Frees the lock at this position alone; row2 and row3 stay locked.
    ASSERT_EQ(holder.unlock(unlock::kOne, first), status::kOk);
    EXPECT_FALSE(lockedFor(other, 1));
    EXPECT_TRUE(lockedFor(other, 2));
    // The holder itself may change what it holds, and deleting a record lets go of its lock.
    ASSERT_EQ(holder.get(op::kGetEqual, 0, entry("row2", 0)), status::kOk);
    ASSERT_EQ(holder.remove(), status::kOk);
    // The row is put back so that the file has its three rows again; the lock on row3 is still
    // held until the next call.
    ASSERT_EQ(holder.insert(entry("row2", 2)), status::kOk);
    ASSERT_EQ(holder.unlock(unlock::kAll), status::kOk);
    EXPECT_FALSE(lockedFor(other, 3));
    ASSERT_EQ(holder.direct(first, 0, bias::kSingleNoWait), status::kOk);
    EXPECT_TRUE(lockedFor(other, 1));
    // A close without an unlock frees the lock as well.
    ASSERT_EQ(holder.close(), status::kOk);
    EXPECT_FALSE(lockedFor(other, 1));
}

TEST_F(Sharing, ExclusiveOpensExcludeEveryOtherOpen)
{
    RecordFile first(path);
    RecordFile second(path);
    ASSERT_EQ(first.open(open_mode::kExclusive), status::kOk);
    EXPECT_EQ(second.open(), status::kFileLocked);
    ASSERT_EQ(first.close(), status::kOk);
    // Even an open for reading alone is enough to refuse an exclusive one, so the exclusion works
    // in both directions.
    ASSERT_EQ(second.open(open_mode::kReadOnly), status::kOk);
    EXPECT_EQ(first.open(open_mode::kExclusive), status::kFileLocked);
}

TEST_F(Sharing, AWorkstationThatOpensTheOldFileWhileACreateReplacesItLosesNothing)
{
    // The creating process is stopped at each of its calls; meanwhile this one opens the old file and inserts.
    int paused = 0;
    // Each round stops the creator one file event later than the round before. There is no upper
    // bound: the loop ends with the first round in which the creator is done before it reaches its
    // event.
    for (int event = 1;; ++event) {
        ::test::SecondProcess creator([&](::test::Peer& peer) {
            RecordFile maker(path);
            ::test::pauseAtFileEvent(event, [&] {
                peer.signal();
                peer.await();
            });
            return maker.create(block16()) == status::kOk;
        });
        // No signal came, so the creator has run to its end without a pause, and its create must
        // have succeeded.
        if (!creator.await()) {
            EXPECT_TRUE(creator.finish());
            break;
        }
        ++paused;
        RecordFile late(path);
        // The open or the insert may well be refused at some points. What counts is whether the
        // insert was reported as done.
        const bool inserted = late.open() == status::kOk && late.insert(entry("late", 9)) == status::kOk;
        late.close();
        creator.signal();
        const bool created = creator.finish();
        RecordFile after(path);
        ASSERT_EQ(after.open(), status::kOk);
        const bool kept = after.get(op::kGetEqual, 0, entry("late", 0)) == status::kOk;
        // An insert that was answered with kOk must be found afterwards, whichever way the create
        // ended; a refused one proves nothing and passes.
        EXPECT_TRUE(!inserted || kept) << "paused at " << event << (created ? ", and the create went through" : "");
        // Has to be closed before SetUp, whose create is refused while the file is open.
        after.close();
        SetUp();
    }
    // Makes sure that the loop did stop the creator several times, since with no pause at all it
    // would pass without testing anything.
    EXPECT_GT(paused, 2);
}

TEST_F(Sharing, ATransactionHoldsOtherWritersOutOfAFileOnlyFromItsFirstWriteToIt)
{
    ::test::SecondProcess other([&](::test::Peer& test) {
        RecordFile file(path);
        EXPECT_EQ(file.open(), status::kOk);
        // The three inserts fall before the first write of the transaction, after it, and after
        // its end; the second alone, with number 5, is refused.
        for (const int number : {4, 5, 6}) {
            test.await();
            EXPECT_EQ(file.insert(entry("other" + std::to_string(number), number)),
                      number == 5 ? status::kFileLocked : status::kOk);
            test.signal();
        }
        return true;
    });
    RecordFile file(path);
    ASSERT_EQ(file.open(), status::kOk);
    std::string none;
    ASSERT_EQ(file.call(op::kBeginTransaction, none), status::kOk);
    // Reading and counting within the transaction must not yet keep others from writing.
    ASSERT_EQ(file.get(op::kGetFirst), status::kOk);
    std::uint32_t count = 0;
    ASSERT_EQ(file.records(count), status::kOk);
    other.signal();
    ASSERT_TRUE(other.await());  // its insert went in while this transaction only read

    ASSERT_EQ(file.insert(entry("mine", 7)), status::kOk);
    other.signal();
    ASSERT_TRUE(other.await());  // and failed once it had written
    ASSERT_EQ(file.call(op::kEndTransaction, none), status::kOk);
    other.signal();
    ASSERT_TRUE(other.await());
    EXPECT_TRUE(other.finish());
    ASSERT_EQ(file.records(count), status::kOk);
    // Three rows of the fixture, "other4", "mine" and "other6" make 6; "other5" was refused.
    EXPECT_EQ(count, 6U);
}

TEST_F(Sharing, TwoProcessesInsertingTogetherLoseNothing)
{
    constexpr int kEach = 1000;
    // The prefix keeps the names of the two processes apart, as key 0 is unique. number % 7 gives
    // just seven numbers, so both processes keep adding to the same duplicates of key 1.
    const auto insertMany = [&](std::string_view prefix) {
        RecordFile file(path);
        EXPECT_EQ(file.open(), status::kOk);
        for (int number = 0; number < kEach; ++number) {
            const std::string record = entry(std::string(prefix) + std::to_string(number), number % 7);
            EXPECT_EQ(patiently([&] { return file.insert(record, 1); }), status::kOk);
        }
    };
    ::test::SecondProcess other([&](::test::Peer& test) {
        // Waits for the signal, so that the inserts of both processes overlap.
        test.await();
        insertMany("b");
        return true;
    });
    other.signal();
    insertMany("a");
    ASSERT_TRUE(other.finish());

    RecordFile file(path);
    ASSERT_EQ(file.open(), status::kOk);
    std::uint32_t count = 0;
    ASSERT_EQ(file.records(count), status::kOk);
    // 2 * 1000 inserted and the 3 of the fixture: 2003.
    EXPECT_EQ(count, 2U * kEach + 3);
    const std::vector<std::string> byName = file.walk(0);
    const std::vector<std::string> byNumber = file.walk(1);
    EXPECT_EQ(byName.size(), count);
    // Both keys must lead to the same records. Multisets leave out the order, which differs
    // between the keys.
    EXPECT_EQ(std::multiset(byName.begin(), byName.end()), std::multiset(byNumber.begin(), byNumber.end()));
    // Compares the 12 bytes of the name, since the number behind it is not part of key 0.
    EXPECT_TRUE(std::is_sorted(byName.begin(), byName.end(), [](const std::string& a, const std::string& b) {
        return a.substr(0, 12) < b.substr(0, 12);
    }));
    // Looks up each record by its name as well, so that searching, and not just walking, is
    // checked after the mixed inserts.
    for (const std::string& record : byName) {
        ASSERT_EQ(file.get(op::kGetEqual, 0, record.substr(0, 12)), status::kOk);
        EXPECT_EQ(file.record, record);
    }
}

}  // namespace
}  // namespace records::test
