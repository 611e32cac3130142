/*
 * Checks that a transaction over one, two or three files takes effect as a whole or not at all,
 * whether it is aborted, its process dies, a write fails or another program reads in between. The
 * fixture makes the files and keeps their contents as the old state. Several tests first let a
 * transaction run undisturbed to learn the new state. They then repeat it from the same start,
 * with a kill, a failure or a pause one file event later each time, and compare the result with
 * both states. Work that is to die runs in a second process.
 */
#include "platform/records/tests/record_files.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/folders.h"
#include "tests/support/second_process.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

namespace records::test {
namespace {

using ::test::dieAtFileEvent;
using ::test::pauseAtFileEvent;
using ::test::runAtEachKillPoint;

// The list of files decides what makeFiles and contents work on. A test that changes it must call
// makeFiles and take the old contents again, or its comparisons are made with the wrong files.
class Transactions : public testing::Test {
protected:
    void SetUp() override
    {
        makeFiles();
        before = contents();
    }

    void makeFiles()
    {
        // Empties the whole folder, not just the listed files: a journal left by a killed run
        // would otherwise lie beside a new database of the same name, and SQLite could play it
        // back into that.
        for (const auto& item : std::filesystem::directory_iterator(folder.path()))
            std::filesystem::remove(item.path());
        for (const std::string& path : files) {
            RecordFile maker(path);
            ASSERT_EQ(maker.create(creationBlock(16, {{.position = 1, .length = 12}, {.position = 13, .length = 4}})),
                      status::kOk);
            ASSERT_EQ(maker.open(), status::kOk);
            for (int number = 1; number <= 3; ++number)
                ASSERT_EQ(maker.insert(entry("row" + std::to_string(number), number)), status::kOk);
        }
    }

    // Reads the files in the order of the list and each one by name. The last five characters of
    // the path go before each record, "E.DAT" for the first file and "O.DAT" for the second, so
    // that equal rows of different files stay distinct.
    std::vector<std::string> contents()
    {
        std::vector<std::string> all;
        for (const std::string& path : files) {
            RecordFile reader(path);
            EXPECT_EQ(reader.open(open_mode::kReadOnly), status::kOk);
            for (const std::string& record : reader.walk())
                all.push_back(path.substr(path.size() - 5) + record);
        }
        return all;
    }

    /// Changes both files: an insert and a delete in the first, an update in the second.
    static void change(RecordFile& one, RecordFile& two)
    {
        // Leaves the first file with as many records as before, one more and one less. In the
        // second, the last name is row3, and its number goes from 3 to 33.
        EXPECT_EQ(one.insert(entry("new", 9)), status::kOk);
        EXPECT_EQ(one.get(op::kGetEqual, 0, entry("row1", 0)), status::kOk);
        EXPECT_EQ(one.remove(), status::kOk);
        EXPECT_EQ(two.get(op::kGetLast), status::kOk);
        EXPECT_EQ(two.update(entry("row3", 33)), status::kOk);
    }

    /// Begins a transaction over both: the second is opened once the first has been written.
    void beginWithALateFile(RecordFile& one, RecordFile& two)
    {
        // The order is the point here: the second file is not open when the transaction begins,
        // nor when the first is written, and must still belong to it. Afterwards the first file
        // holds early, new, row2 and row3.
        EXPECT_EQ(one.open(), status::kOk);
        EXPECT_EQ(transaction(op::kBeginTransaction), status::kOk);
        EXPECT_EQ(one.insert(entry("early", 8)), status::kOk);
        EXPECT_EQ(two.open(), status::kOk);
        change(one, two);
    }

    /// After a kill: what another program saw, and what the files hold now, is every file old or every file new.
    void expectWhole(bool ended, const std::vector<std::string>& seen, const std::vector<std::string>& after)
    {
        // The caller has read the files its own way before this. A fresh open must now give the
        // same, so what was seen did not change later on.
        EXPECT_EQ(contents(), seen);
        // An end that answered kOk must have kept the new state. After a kill both states are
        // allowed, but not a mixture of old and new files.
        if (ended)
            EXPECT_EQ(seen, after);
        else
            EXPECT_TRUE(seen == before || seen == after) << testing::PrintToString(seen);
    }

    // Searches the names in the folder for a part: "-journal" is SQLite's rollback journal of one
    // file, "-mj" the journal that ties a commit over several files together.
    bool leftovers(std::string_view part) const
    {
        for (const auto& item : std::filesystem::directory_iterator(folder.path()))
            if (item.path().filename().string().find(part) != std::string::npos)
                return true;
        return false;
    }

    const ::test::TempFolder folder;
    const std::string first = folder.path("ONE.DAT");
    const std::string second = folder.path("TWO.DAT");
    std::vector<std::string> files{first, second};
    std::vector<std::string> before;
};

TEST_F(Transactions, AbortPutsEveryFileBackAndEndKeepsAll)
{
    RecordFile one(first);
    RecordFile two(second);
    ASSERT_EQ(one.open(), status::kOk);

    ASSERT_EQ(transaction(op::kBeginTransaction), status::kOk);
    // The refused second begin must leave the running transaction as it is.
    EXPECT_EQ(transaction(op::kBeginTransaction), status::kTransactionActive);
    ASSERT_EQ(two.open(), status::kOk);  // too late to be attached, but still in the transaction
    change(one, two);
    // Three again, because the insert of "new" and the delete of row1 cancel out; the next read
    // shows that it is the changed content.
    EXPECT_EQ(one.walk().size(), 3U);  // its own changes are seen inside
    EXPECT_EQ(one.get(op::kGetEqual, 0, entry("new", 0)), status::kOk);
    ASSERT_EQ(transaction(op::kAbortTransaction), status::kOk);
    EXPECT_EQ(contents(), before);
    // The abort has ended the transaction, so there is none left for another abort or for an end.
    EXPECT_EQ(transaction(op::kAbortTransaction), status::kNoTransaction);
    EXPECT_EQ(transaction(op::kEndTransaction), status::kNoTransaction);

    ASSERT_EQ(transaction(op::kBeginConcurrentTransaction), status::kOk);
    // The blocks opened earlier are used again, so they must have come through the abort in
    // working order.
    change(one, two);
    ASSERT_EQ(transaction(op::kEndTransaction), status::kOk);
    const std::vector<std::string> after = contents();
    EXPECT_NE(after, before);
    // The changes replace one record and update another, so the number stays at 6 while the
    // contents differ.
    EXPECT_EQ(after.size(), before.size());
    // The last entry is the last name of the second file; the first five characters are the piece
    // of its path.
    EXPECT_EQ(after.back().substr(5), entry("row3", 33));
}

TEST_F(Transactions, AKilledProcessLeavesBothFilesAsTheyWere)
{
    ::test::SecondProcess worker([&](::test::Peer& test) {
        RecordFile one(first);
        RecordFile two(second);
        EXPECT_EQ(one.open(), status::kOk);
        EXPECT_EQ(two.open(), status::kOk);
        EXPECT_EQ(transaction(op::kBeginTransaction), status::kOk);
        change(one, two);
        // More than SQLite keeps in memory, so that the file itself has changed.
        for (int number = 0; number < 60'000; ++number)
            EXPECT_EQ(one.insert(entry("bulk" + std::to_string(number), 100 + number)), status::kOk);
        // The transaction is still open at this point and is never ended.
        test.signal();
        test.await();
        return true;
    });
    ASSERT_TRUE(worker.await());
    // The journal shows that the process was stopped with its change under way, so that the next
    // open has something to undo.
    EXPECT_TRUE(leftovers("-journal"));
    worker.kill();
    // Opening the files anew has to bring back the old rows from the journal, since the killed
    // process could not.
    EXPECT_EQ(contents(), before);
}

TEST_F(Transactions, DeathInTheMiddleOfTheCommitLeavesBothFilesAsTheyWere)
{
    ::test::SecondProcess worker([&](::test::Peer&) {
        RecordFile one(first);
        RecordFile two(second);
        EXPECT_EQ(one.open(), status::kOk);
        EXPECT_EQ(two.open(), status::kOk);
        EXPECT_EQ(transaction(op::kBeginTransaction), status::kOk);
        EXPECT_EQ(one.get(op::kGetFirst), status::kOk);
        EXPECT_EQ(one.update(entry("row1", 11)), status::kOk);
        // 3000 records of 16 bytes are 48,000 bytes of data alone, so the second file has to grow,
        // while the first changes one row in place.
        for (int number = 0; number < 3000; ++number)
            EXPECT_EQ(two.insert(entry("bulk" + std::to_string(number), 100 + number)), status::kOk);
        // The first file is written in place; writing the second one's new pages kills the process.
        const auto largest = std::max(std::filesystem::file_size(first), std::filesystem::file_size(second));
        ::test::dieOnWriteBeyond(largest + 8192);
        transaction(op::kEndTransaction);
        // Also gives false if the process survives, so the false answer alone proves no death; the
        // journal that is looked for below does.
        return false;
    });
    EXPECT_FALSE(worker.finish());
    EXPECT_TRUE(leftovers("-mj"));  // the interrupted commit over both files
    EXPECT_EQ(contents(), before);
    // Reading the contents has rolled both files back, and their journals are gone with it.
    EXPECT_FALSE(leftovers("-journal"));
}

TEST_F(Transactions, AKillAtAnyWriteOrSyncOfTheEndLeavesEveryFileOldOrEveryFileNew)
{
    // Runs the transaction and dies at the given file event of its end; 0 names no event and lets
    // it run through. The event is set just before the end, so that the changes before it are not
    // counted.
    const auto transact = [&](int killAt) {
        RecordFile one(first);
        RecordFile two(second);
        beginWithALateFile(one, two);
        dieAtFileEvent(killAt);
        const int ended = transaction(op::kEndTransaction);
        // Takes the kill back, so that it cannot strike while the files are being closed, after
        // the end has answered.
        dieAtFileEvent(0);
        return ended == status::kOk;
    };
    makeFiles();
    {
        ::test::SecondProcess whole([&](::test::Peer&) { return transact(0); });
        ASSERT_TRUE(whole.finish());
    }
    const std::vector<std::string> after = contents();
    ASSERT_NE(after, before);

    // Another workstation has both files open all the while, and reads them after the kill as they are then.
    std::optional<RecordFile> readers[2];
    // Builds the same list as contents, piece of path included, but through blocks that were open
    // across the kill, so that the two can be compared.
    const auto seenBy = [&](auto& files) {
        std::vector<std::string> all;
        for (std::size_t index = 0; index < 2; ++index) {
            const std::string& path = index == 0 ? first : second;
            for (const std::string& record : files[index]->walk())
                all.push_back(path.substr(path.size() - 5) + record);
        }
        return all;
    };
    const int points = runAtEachKillPoint({
        .prepare = [&] { makeFiles(); },
        .meanwhile =
            [&] {
                readers[0].emplace(first);
                readers[1].emplace(second);
                EXPECT_EQ(readers[0]->open(), status::kOk);
                EXPECT_EQ(readers[1]->open(), status::kOk);
                // Reads once before the transaction, so that the readers have already seen the old
                // state when the files change.
                EXPECT_EQ(seenBy(readers), before);
            },
        .run = transact,
        .check =
            [&](bool ended) {
                // These blocks must read first. A fresh open could roll the files back and so hide
                // what a program that was there all along would see.
                const std::vector<std::string> seen = seenBy(readers);
                readers[0].reset();
                readers[1].reset();
                expectWhole(ended, seen, after);
            },
    });
    // Guards against a run that meets hardly any events and so passes without testing much.
    EXPECT_GT(points, 10);
}

TEST_F(Transactions, AKillAtAnyPointOfAnEndOverThreeFilesLeavesThemAllOldOrAllNew)
{
    const std::string third = folder.path("SIX.DAT");
    // The list has changed, so the files are made again and the old contents taken anew.
    files.push_back(third);
    makeFiles();
    before = contents();
    const auto transact = [&](int killAt) {
        RecordFile one(first);
        RecordFile two(second);
        beginWithALateFile(one, two);
        // Joins as the last, after the first two have been written, so the end has three files to
        // commit.
        RecordFile three(third);
        EXPECT_EQ(three.open(), status::kOk);
        EXPECT_EQ(three.insert(entry("late", 7)), status::kOk);
        dieAtFileEvent(killAt);
        const int ended = transaction(op::kEndTransaction);
        dieAtFileEvent(0);
        return ended == status::kOk;
    };
    {
        ::test::SecondProcess whole([&](::test::Peer&) { return transact(0); });
        ASSERT_TRUE(whole.finish());
    }
    const std::vector<std::string> after = contents();
    ASSERT_NE(after, before);

    // The next program to come uses the files from the last to be committed to the first, one at a time.
    const auto backwards = [&] {
        std::vector<std::string> all;
        for (auto path = files.rbegin(); path != files.rend(); ++path) {
            RecordFile reader(*path);
            EXPECT_EQ(reader.open(), status::kOk);
            auto records = reader.walk();
            for (auto record = records.rbegin(); record != records.rend(); ++record)
                all.insert(all.begin(), path->substr(path->size() - 5) + *record);
        }
        return all;
    };
    const int points = runAtEachKillPoint({
        .prepare = [&] { makeFiles(); },
        .run = transact,
        .check =
            [&](bool ended) {
                const std::vector<std::string> seen = backwards();
                expectWhole(ended, seen, after);
            },
    });
    EXPECT_GT(points, 10);
}

TEST_F(Transactions, AnEndWhoseWriteSyncOrDeleteFailsLeavesEveryFileAsItWasOrAnswersThatAllAreNew)
{
    const std::string third = folder.path("SIX.DAT");
    // Each number of files is tried with an input or output error and with a full disk. One file
    // needs no common journal, two or three do.
    const struct {
        std::size_t files;
        int error;
    } cases[] = {{1, EIO}, {1, ENOSPC}, {2, EIO}, {2, ENOSPC}, {3, EIO}, {3, ENOSPC}};
    for (const auto& item : cases) {
        const std::size_t count = item.files;
        const int error = item.error;
        // Set afresh in each round, since the resize of the round before has shortened the list.
        files = {first, second, third};
        files.resize(count);
        makeFiles();
        before = contents();
        // Copies of the new files, so that each fail point starts from the same bytes without
        // building them again.
        const ::test::TempFolder pristine;
        for (const std::string& path : files)
            std::filesystem::copy_file(path, pristine.path(std::filesystem::path(path).filename().string()));
        // Removes what the last run left, journals included, before copying back; copy_file would
        // also fail on a file that is still there.
        const auto restore = [&] {
            for (const auto& item : std::filesystem::directory_iterator(folder.path()))
                std::filesystem::remove(item.path());
            for (const auto& item : std::filesystem::directory_iterator(pristine.path()))
                std::filesystem::copy_file(item.path(), folder.path(item.path().filename().string()));
        };
        const auto transact = [&](int failAt, int failure) {
            RecordFile one(first);
            RecordFile two(second);
            if (count == 1) {
                EXPECT_EQ(one.open(), status::kOk);
                EXPECT_EQ(transaction(op::kBeginTransaction), status::kOk);
                EXPECT_EQ(one.insert(entry("new", 9)), status::kOk);
            } else {
                beginWithALateFile(one, two);
            }
            // Declared outside the condition so that the third file stays open until the end has
            // run.
            std::optional<RecordFile> three;
            if (count == 3) {
                three.emplace(third);
                EXPECT_EQ(three->open(), status::kOk);
                EXPECT_EQ(three->insert(entry("late", 7)), status::kOk);
            }
            ::test::failAtFileEvent(failAt, failure);
            const int ended = transaction(op::kEndTransaction);
            // After the end there must be no open transaction, whether it succeeded or failed, so
            // the abort finds nothing to do.
            EXPECT_EQ(transaction(op::kAbortTransaction), status::kNoTransaction);
            return ended == status::kOk;
        };
        {
            ::test::SecondProcess whole([&](::test::Peer&) { return transact(0, error); });
            ASSERT_TRUE(whole.finish());
        }
        const std::vector<std::string> after = contents();
        ASSERT_NE(after, before);

        // The next start finds what the end answered: every file new after 0, every file as it was after a failure.
        const int points = ::test::runAtEachFailPoint({
            .error = error,
            .prepare = restore,
            .run = transact,
            .check =
                [&](int failAt, bool succeeded) {
                    // Stricter than after a kill: the process lived to give an answer, and the
                    // files must agree with it. After a failure the new state is as wrong as a
                    // mixture.
                    EXPECT_EQ(contents(), succeeded ? after : before)
                        << count << " files, " << std::strerror(error) << " at point " << failAt;
                },
        });
        EXPECT_GT(points, 10);
    }
}

TEST_F(Transactions, ACreateOverAFileThatAWriterLeftHalfWrittenNeverKeepsWhatTheWriterDidNotCommit)
{
    files = {first};
    makeFiles();
    before = contents();
    // A writer dies once its change is in the file and before it deletes the journal: the change is not committed.
    {
        ::test::SecondProcess writer([&](::test::Peer&) {
            RecordFile one(first);
            EXPECT_EQ(one.open(), status::kOk);
            EXPECT_EQ(transaction(op::kBeginTransaction), status::kOk);
            for (int number = 0; number < 30; ++number)
                EXPECT_EQ(one.insert(entry("half" + std::to_string(number), 100 + number)), status::kOk);
            // A commit with a rollback journal syncs the journal, writes the database, syncs it
            // and then deletes the journal. Dying at the sync of the database file therefore
            // leaves the new pages in the file and the journal beside it. _Exit runs no
            // destructors, so nothing is tidied up on the way out.
            const ::test::FileEventWatch dies([&](const ::test::FileEvent& event, long) {
                if (event.call == ::test::FileCall::Sync && event.path == first)
                    std::_Exit(::test::kDiedAtFileEvent);
            });
            transaction(op::kEndTransaction);
            return false;
        });
        ASSERT_FALSE(writer.finish());
    }
    ASSERT_TRUE(leftovers("-journal"));
    // Keeps the half-written file together with its journal, since each kill point has to start
    // from both.
    const ::test::TempFolder halfWritten;
    for (const auto& item : std::filesystem::directory_iterator(folder.path()))
        std::filesystem::copy_file(item.path(), halfWritten.path(item.path().filename().string()));

    // One key instead of two, so the new file differs from the old in its structure too.
    const std::string block = creationBlock(16, {{.position = 1, .length = 12}});
    const int points = runAtEachKillPoint({
        .prepare =
            [&] {
                for (const auto& item : std::filesystem::directory_iterator(folder.path()))
                    std::filesystem::remove(item.path());
                for (const auto& item : std::filesystem::directory_iterator(halfWritten.path()))
                    std::filesystem::copy_file(item.path(), folder.path(item.path().filename().string()));
            },
        .run =
            [&](int killAt) {
                // The create meets the old file with its journal still beside it, and is killed at
                // each of its own file events in turn.
                RecordFile maker(first);
                dieAtFileEvent(killAt);
                return maker.create(block) == status::kOk;
            },
        .check =
            [&](bool ended) {
                // A finished create must give an empty file. A killed one may leave the old rows
                // or none, but not a "half" row: that would mean that uncommitted pages were taken
                // for valid.
                const std::vector<std::string> seen = contents();
                if (ended)
                    EXPECT_TRUE(seen.empty()) << testing::PrintToString(seen);
                else
                    EXPECT_TRUE(seen == before || seen.empty()) << testing::PrintToString(seen);
            },
    });
    EXPECT_GT(points, 3);
}

TEST_F(Transactions, NoOtherProgramReadsAFileThatACommitOverSeveralHasWrittenUntilTheCommitIsWhole)
{
    // What another program reads of a file, through SQLite alone and without waiting; nothing when it must wait. Like
    // any program that may write, it plays back a journal that it finds hot.
    const auto peek = [](const std::string& path) -> std::optional<std::string> {
        sqlite3* db = nullptr;
        std::optional<std::string> seen;
        if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            // Over an empty table group_concat gives NULL, which becomes an empty text, so that a
            // file without records differs from one that could not be read.
            sqlite3_exec(
                db, "SELECT group_concat(hex(data), ' ') FROM records",
                [](void* into, int, char** values, char**) {
                    *static_cast<std::optional<std::string>*>(into) = values[0] ? values[0] : "";
                    return 0;
                },
                &seen, nullptr);
        }
        // Needed after a failed open as well, since SQLite may hand out a connection even then.
        sqlite3_close(db);
        return seen;
    };
    const auto commit = [&](int pauseAt) {
        // pauseAt is copied because the function runs on after commit has returned and its
        // parameter is gone; the other names belong to the test and live longer.
        return ::test::SecondProcess([&, pauseAt](::test::Peer& test) {
            RecordFile one(first);
            RecordFile two(second);
            beginWithALateFile(one, two);
            bool paused = false;
            pauseAtFileEvent(pauseAt, [&] {
                paused = true;
                test.signal();
                test.await();
            });
            EXPECT_EQ(transaction(op::kEndTransaction), status::kOk);
            dieAtFileEvent(0);
            // Whether it paused or not, the process sends exactly one signal, which the single
            // await on the other side relies on. The result tells which of the two it was.
            if (!paused)
                test.signal();
            test.await();
            return paused;
        });
    };
    // The old and the new state are also taken through peek, since its text can be compared only
    // with its own.
    const std::optional<std::string> old[2] = {peek(first), peek(second)};
    ASSERT_TRUE(old[0] && old[1]);
    {
        auto whole = commit(0);
        ASSERT_TRUE(whole.await());
        EXPECT_FALSE(whole.finish());  // it never paused
    }
    const std::vector<std::string> after = contents();
    const std::optional<std::string> changed[2] = {peek(first), peek(second)};

    // At each write, sync and deletion of the end, another program tries to read both files.
    int points = 0;
    // Event 1 comes first, then one more each round, until a commit runs through without a pause.
    // That last round is counted too: with 12 events, points ends at 13.
    for (bool paused = true; paused; ++points) {
        makeFiles();
        auto committer = commit(points + 1);
        ASSERT_TRUE(committer.await());
        const std::optional<std::string> seen[2] = {peek(first), peek(second)};
        committer.signal();
        paused = committer.finish();
        // Each file must be locked, wholly old or wholly new. In the last round nothing paused, so
        // there is nothing to judge.
        for (int file = 0; file < 2 && paused; ++file)
            EXPECT_TRUE(!seen[file] || seen[file] == old[file] || seen[file] == changed[file]) << "at point " << points;
        // The attempts to read must not have disturbed the commit, which still has to reach the
        // new state once it goes on.
        ASSERT_EQ(contents(), after) << "at point " << points + 1;
    }
    EXPECT_GT(points, 10);
}

TEST_F(Transactions, AnEndThatFailsLeavesEveryFileAsItWas)
{
    // Another program reads the second file all the while, so that it cannot be written.
    ::test::SecondProcess reader([&](::test::Peer& test) {
        sqlite3* db = nullptr;
        EXPECT_EQ(sqlite3_open(second.c_str(), &db), SQLITE_OK);
        // The open transaction keeps the shared lock after the select is done. Others can still
        // prepare changes, but cannot write them into the file, so it is the end that fails and
        // not the update before it.
        EXPECT_EQ(sqlite3_exec(db, "BEGIN; SELECT count(*) FROM records", nullptr, nullptr, nullptr), SQLITE_OK);
        test.signal();
        test.await();
        sqlite3_close(db);
        return true;
    });
    ASSERT_TRUE(reader.await());
    {
        RecordFile one(first);
        RecordFile two(second);
        beginWithALateFile(one, two);
        // The first file could have been written, but the lock on the second must fail the end for
        // both.
        EXPECT_EQ(transaction(op::kEndTransaction), status::kFileLocked);
        EXPECT_EQ(transaction(op::kAbortTransaction), status::kNoTransaction);
        // Three rows, not the four the transaction had made of them: the first file is rolled back
        // as well, and its block can still be used.
        EXPECT_EQ(one.walk().size(), 3U);
    }
    EXPECT_TRUE(reader.finish());
    EXPECT_EQ(contents(), before);
    // The failed commit has also cleared away the journal it shares between the files.
    EXPECT_FALSE(leftovers("-mj"));
}

}  // namespace
}  // namespace records::test
