// A document saved again over its signed copy, killed at each step, and the sweep at the next start.

#include "account/leftovers.h"

#include "account/auxiliary_bases.h"
#include "account/move_notes.h"
#include "account/query_table.h"
#include "account/queued_document.h"
#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "platform/os/file.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/second_process.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <condition_variable>
#include <filesystem>
#include <mutex>

namespace account {
namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

// Both texts have the same length, so a check of LENSRS alone could not tell the old order from
// the new one; the tests compare the content.
constexpr std::string_view kOldText = "[PAYMENT]\r\nSUM = 1,234-00\r\n";
constexpr std::string_view kNewText = "[PAYMENT]\r\nSUM = 9,999-00\r\n";
constexpr std::string_view kSignedOld = "signed SUM = 1,234-00";

/// As a start long after the test's writes would find them.
constexpr std::chrono::seconds kLongAfter{-2};

/// A file last changed so long before the folder's clock.
void makeOld(const std::string& path, std::chrono::hours age = std::chrono::hours(2))
{
    // The sweep spares files that changed a short while ago, so a test file that it is meant to
    // judge by name and row must first be given an older time.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - age);
}

class Leftovers : public testing::Test, protected test::UserFolder {
protected:
    // The names in one folder, without its subfolders' content. counter.dat is left out so that a
    // test can list just the files it expects. The directory gives them in no fixed order, so
    // lists of several names are compared unordered.
    [[nodiscard]] std::vector<std::string> filesIn(const std::string& name) const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.path(name)))
            if (entry.path().filename() != "counter.dat")
                names.push_back(entry.path().filename().string());
        return names;
    }

    /// A payment order that carries its first signature: the row awaits the second one over DEST.
    void queueSignedOrder()
    {
        logIn();
        // Takes away what an earlier run left, so that the order is again record 1 of a new queue.
        // The kill and failure tests call this before their runs, and the check of the record
        // number counts on it.
        std::filesystem::remove_all(folder.path(kSend));
        std::filesystem::remove(folder.path(kUser + "quar1out.dbf"));
        logIn();
        stored = queueDocument(kPaymentType, "");
        folder.write(kSend + stored, kOldText);
        folder.write(kSend + "_" + stored, kSignedOld);
        const QueueRow row = queue().row();
        // These two only change the record buffer; the row in the file changes with updateRecord
        // below.
        row.setDest("_" + stored);
        row.setStatus(QueueStatus::NeedsSecondSignature);
        ASSERT_TRUE(queue().updateRecord());
    }

    // The order's file name without its folder, set by queueSignedOrder. It is the old name by
    // which the checks tell whether the row has moved on to the new text.
    std::string stored;
};

// The save is repeated with a stop at one file event after another. Whatever the stop leaves, the
// row and the files it names must belong together: the old text with its signed copy, or the new
// text with no DEST.
TEST_F(Leftovers, ASaveKilledAnywhereLeavesTheOldOrderWithItsSignatureOrTheNewOneWithNone)
{
    int newOnes = 0;
    const int points = test::runAtEachKillPoint({
        .prepare = [&] { queueSignedOrder(); },
        .run =
            [&](int killAt) {
                logIn();
                // Armed after logIn, so that the events counted are those of the save and not
                // those of opening the user's files.
                test::dieAtFileEvent(killAt);
                // The qualifier is needed because the fixture has a queueDocument of its own,
                // which would hide this one.
                return bool(account::queueDocument(getSendPath() + stored, kNewText, kPaymentType, "order"));
            },
        .check =
            [&](bool ended) {
                logIn();
                const QueueRow row = queue().row();
                ASSERT_TRUE(queue().getFirst());
                // Still the first record: the save must update the row that names the old text,
                // not add a second one beside it.
                ASSERT_EQ(queue().getRecNum(), 1);
                if (row.source() == stored) {
                    // A save that ran to its end cannot leave the old name in the row.
                    EXPECT_FALSE(ended);
                    EXPECT_EQ(row.dest(), "_" + stored);
                    EXPECT_EQ(row.status(), QueueStatus::NeedsSecondSignature);
                    EXPECT_EQ(folder.read(kSend + stored), kOldText);
                    EXPECT_EQ(folder.read(kSend + row.dest()), kSignedOld);
                } else {
                    ++newOnes;
                    EXPECT_EQ(row.dest(), "");
                    // The order had one signature and awaited the second; its new text has none,
                    // so the status goes back from NeedsSecondSignature to NeedsBothSignatures.
                    EXPECT_EQ(row.status(), QueueStatus::NeedsBothSignatures);
                    EXPECT_EQ(folder.read(kSend + row.source()), kNewText);
                    EXPECT_EQ(row.sourceLength(), kNewText.size());
                }
                // The next start takes away whatever the stop left beside the row.
                sweepLeftovers(kLongAfter);
                std::vector<std::string> named{row.source()};
                if (!row.dest().empty())
                    named.push_back(row.dest());
                // An unordered match of the whole folder: it fails both when a leftover stays and
                // when the sweep takes a file that the row names.
                EXPECT_THAT(filesIn(kSend), UnorderedElementsAreArray(named));
            },
    });
    EXPECT_GT(points, 3);
    EXPECT_GT(newOnes, 1);  // the points after the row's update, and the run that ended
}

// Unlike a kill, a failing call lets the program go on, so its answer must agree with the disk: a
// refused save leaves the old order whole, and a successful one leaves the row on the new text. A
// failure to delete the old files after the row's update does not refuse the save, since
// queueReplaced ignores the result of those deletions.
TEST_F(Leftovers, ASaveOnAFailingDiskLeavesWhatItToldTheUser)
{
    for (const int error : {EIO, ENOSPC}) {
        int refused = 0;
        const int points = test::runAtEachFailPoint({
            .error = error,
            .prepare = [&] { queueSignedOrder(); },
            .run =
                [&](int failAt, int code) {
                    logIn();
                    test::failAtFileEvent(failAt, code);
                    return bool(account::queueDocument(getSendPath() + stored, kNewText, kPaymentType, "order"));
                },
            .check =
                [&](int failAt, bool succeeded) {
                    logIn();
                    ASSERT_TRUE(queue().getFirst());
                    const QueueRow row = queue().row();
                    refused += succeeded ? 0 : 1;
                    if (!succeeded) {
                        EXPECT_EQ(row.source(), stored) << failAt;
                        EXPECT_EQ(row.status(), QueueStatus::NeedsSecondSignature) << failAt;
                        EXPECT_EQ(folder.read(kSend + stored), kOldText) << failAt;
                        EXPECT_EQ(folder.read(kSend + row.dest()), kSignedOld) << failAt;
                    } else {
                        EXPECT_NE(row.source(), stored) << failAt;
                        EXPECT_EQ(row.dest(), "") << failAt;
                        EXPECT_EQ(folder.read(kSend + row.source()), kNewText) << failAt;
                    }
                },
        });
        EXPECT_GT(points, 3) << error;
        // Guards the test itself: if the errors never reached the save, each run would succeed and
        // the checks for a refused one would not be tried.
        EXPECT_GT(refused, 1) << error;
    }
}

TEST_F(Leftovers, SavingAOnceSignedDocumentAgainDropsItsSignedCopy)
{
    queueSignedOrder();
    const auto saved = account::queueDocument(getSendPath() + stored, kNewText, kPaymentType, "order");
    ASSERT_TRUE(saved);
    // The new text is alone in the folder, so both the old text and its signed copy have gone.
    EXPECT_THAT(filesIn(kSend), ElementsAre(core::getFileName(*saved)));
    EXPECT_THAT(columnOf("DEST"), ElementsAre(""));
}

// Mixes files that must go with ones that must stay for different reasons: a row of this user, of
// another user or of an archive names them, somebody holds them open, they are too new, or their
// names are not of a kind that the sweep takes.
TEST_F(Leftovers, TheSweepTakesOnlyOldFilesThatNoRowOfAnyUserNamesAndNobodyHolds)
{
    const std::string queued = queueDocument(kPaymentType, "order");
    const QueueRow row = queue().row();
    row.setDest("_" + queued);
    ASSERT_TRUE(queue().updateRecord());
    folder.write(kSend + "_" + queued, "signed");

    // Another user who shares the send folder, and an archive of this one with its own folders.
    const std::string other = folder.path(kData + "USERS/OTHER/");
    std::filesystem::create_directories(other);
    {
        // A table of the test's own, destroyed at the end of the block, so the other user's base
        // is closed again before the sweep reads it.
        const auto theirs = openArch(QueueBase::Outgoing, other);
        ASSERT_TRUE(theirs);
        theirs->row().clear();
        theirs->row().setSource("c00077.req");
        ASSERT_TRUE(theirs->insertRecord());
    }
    {
        ArchBase* archives = openArchBase();
        ASSERT_TRUE(archives);
        // The register row is how the sweep learns of ARCH1: the folder lies outside the user's,
        // and its own bases are found through PATH.
        QueueRow(*archives).setText("NUM", "1");
        QueueRow(*archives).setText("NAME", "old");
        QueueRow(*archives).setText("PATH", "ARCH1");
        ASSERT_TRUE(archives->insertRecord());
        std::filesystem::create_directories(folder.path("ARCH1"));
        const auto archived = openArch(QueueBase::IncomingArchive, remakePath("ARCH1\\"));
        ASSERT_TRUE(archived);
        archived->row().clear();
        archived->row().setSource("b000001.ans");
        ASSERT_TRUE(archived->insertRecord());
    }

    {
        // The refused companion is still in the incoming queue; its decrypted text is not.
        const auto incoming = openArch(QueueBase::Incoming, getUserPath());
        ASSERT_TRUE(incoming);
        incoming->row().clear();
        incoming->row().setSource("b000048.ans");
        ASSERT_TRUE(incoming->insertRecord());
    }

    for (const char* name : {"c00077.req", "c00500.req", "12345678.tmp", "c00500.$00", "_1234567.req", ".~draft-9",
                             "payments.txt", "_notes.txt"})
        makeOld(folder.write(kSend + name, "x"));
    makeOld(folder.write(kReceive + "_b000048.ans", "decrypted companion"));
    makeOld(folder.write(kReceive + "87654321.tmp", "decoded in a run that was killed"));
    // What the bank's archives unpacked, whatever its names look like.
    for (const char* name : {"c00012.req", "_readme.txt", "report.tmp", "rates.$1", "_c00013.req"})
        makeOld(folder.write(kReceive + name, "unpacked from the bank's archive"));
    makeOld(folder.write("ARCH1/RECEIVE/b000001.ans", "archived"));
    makeOld(folder.write("ARCH1/RECEIVE/c00009.req", "left by a move"));
    makeOld(folder.write("ARCH1/SEND/.~draft-3", "x"));
    makeOld(folder.write(kData + ".~draft-1", "x"));
    // The journals, update files and notes of others' steps, which their own settling takes.
    for (const char* name : {"qtype.dat.keep", "u1.jnl", "u1.n1", "u1.o1", "import.job", "x.mov"})
        makeOld(folder.write(kData + name, "not a draft"));
    makeOld(folder.write(kUser + ".~draft-2", "x"));
    const std::string held = folder.write(kSend + "c00600.req", "another workstation writes it");
    makeOld(held);
    // Kept open until the test ends; c00600.req is old and no row names it, so the open handle
    // alone must save it.
    const auto holder = platform::File::open(held);
    ASSERT_TRUE(holder);
    // Written a moment ago, and stamped in the future by a server whose clock runs ahead of this workstation's.
    folder.write(kSend + "c00701.req", "the file of a save whose row is not written yet");
    const std::string late = folder.write(kSend + "c00700.req", "saved by a workstation whose clock is behind");
    // Three hours ahead gives the file a negative age, which must count as new and not as old.
    std::filesystem::last_write_time(late, std::filesystem::file_time_type::clock::now() + std::chrono::hours(3));
    makeOld(folder.write(kSend + ".~draft-10", "a draft of a moment ago"), std::chrono::hours(0));

    // Five from the send folder (c00500.req, 12345678.tmp, c00500.$00, _1234567.req and
    // .~draft-9), two from the receive folder, two from the archive's folders, and one draft each
    // from the data folder and the user folder.
    EXPECT_EQ(sweepLeftovers(), 11);
    // payments.txt and _notes.txt are old and no row names them, yet they stay: age and a missing
    // row are not enough without a matching name. c00077.req stays for the other user's row alone.
    EXPECT_THAT(filesIn(kSend), UnorderedElementsAreArray({queued, "_" + queued, std::string("c00077.req"),
                                                           std::string("c00600.req"), std::string("c00700.req"),
                                                           std::string("c00701.req"), std::string("payments.txt"),
                                                           std::string("_notes.txt"), std::string(".~draft-10")}));
    EXPECT_THAT(filesIn(kReceive),
                UnorderedElementsAreArray({"c00012.req", "_readme.txt", "report.tmp", "rates.$1", "_c00013.req"}));
    EXPECT_THAT(filesIn("ARCH1/RECEIVE"), ElementsAre("b000001.ans"));
    EXPECT_THAT(filesIn("ARCH1/SEND"), testing::IsEmpty());
    for (const char* name : {"qtype.dat.keep", "u1.jnl", "u1.n1", "u1.o1", "import.job", "x.mov"})
        EXPECT_EQ(folder.read(kData + name), "not a draft") << name;
    EXPECT_FALSE(std::filesystem::exists(folder.path(kData + ".~draft-1")));
    EXPECT_FALSE(std::filesystem::exists(folder.path(kUser + ".~draft-2")));
    EXPECT_TRUE(std::filesystem::exists(folder.path(kSend + ".~draft-10")));
}

// A session notes a received answer before it takes its name, and settles the note once the answer's row is written.
TEST_F(Leftovers, AnAnswerThatAStopLeftWithoutItsRowGoesWithItsNote)
{
    logIn();
    // Only c00003.req gets a row, so for the other answers the note and the file have to decide.
    const QueueRow row = queue(QueueBase::Incoming).row();
    row.clear();
    row.setSource("c00003.req");
    ASSERT_TRUE(row.table().insertRecord());
    const std::string note(kUnqueuedAnswerNote);
    const struct {
        std::string_view answer;
        bool hasNote, hasFile, stays;
    } cases[] = {
        {"c00002.req", true, true, false},   // stopped after the rename, before the row
        {"c00003.req", true, true, true},    // stopped after the row, before the note went
        {"c00004.req", true, false, false},  // stopped before the rename
        {"c00005.req", false, true, true},   // unpacked from an archive
    };
    for (const auto& each : cases) {
        if (each.hasFile)
            makeOld(folder.write(kReceive + std::string(each.answer), "answer"));
        if (each.hasNote)
            makeOld(folder.write(kReceive + note + std::string(each.answer), std::string(each.answer)));
    }
    // A note of a moment ago is a session's under way, perhaps on another workstation.
    folder.write(kReceive + "c00006.req", "answer");
    folder.write(kReceive + note + "c00006.req", "c00006.req");

    // Only c00002.req is counted. The old notes of c00002.req, c00003.req and c00004.req go as
    // well, as the list below shows, but they do not add to the number.
    EXPECT_EQ(sweepLeftovers(), 1);
    EXPECT_THAT(filesIn(kReceive), UnorderedElementsAreArray({std::string("c00003.req"), std::string("c00005.req"),
                                                              std::string("c00006.req"), note + "c00006.req"}));
}

// One pending note holds back the sweep of the shared folders, no matter which user's folder it
// lies in. Each of the two is tried by itself, with the same unnamed old file as bait.
TEST_F(Leftovers, NothingLeavesTheExchangeFoldersWhileAMoveOfAnyUserIsPending)
{
    // A move inserts the new row before it deletes the old one, and its file is named by neither for a moment.
    makeOld(folder.write(kSend + "c00500.req", "x"));
    std::filesystem::create_directories(folder.path(kData + "USERS/OTHER"));
    for (const std::string& name : {kUser + "a1b2.mov", kData + "USERS/OTHER/c3d4.mov"}) {
        const std::string note = folder.write(name, "from\nto\n");
        EXPECT_EQ(sweepLeftovers(), 0) << note;
        EXPECT_THAT(filesIn(kSend), ElementsAre("c00500.req"));
        std::filesystem::remove(note);
    }
    // With both notes gone the same file is taken, so it was the notes that kept it and not its
    // age or name.
    EXPECT_EQ(sweepLeftovers(), 1);
}

TEST_F(Leftovers, AKeyCarriersDraftsAreLeftToItsOwnSettling)
{
    // A password change killed after its note: the note and the drafts hold the only copy of the changed keys.
    for (const char* name : {".~draft-change", ".~draft-key-key0001.pem"})
        makeOld(folder.write(kSend + name, "the carrier's change"));
    // The key file makes the user folder a carrier as well. An old draft in that folder is taken
    // in the larger test above, which puts no key there; here it must stay.
    folder.write(kUser + "key0001.pem", "a key");
    makeOld(folder.write(kUser + ".~draft-4", "a key under a new password"));
    EXPECT_EQ(sweepLeftovers(), 0);
    for (const char* name : {".~draft-change", ".~draft-key-key0001.pem"})
        EXPECT_TRUE(std::filesystem::exists(folder.path(kSend + name))) << name;
    EXPECT_TRUE(std::filesystem::exists(folder.path(kUser + ".~draft-4")));
}

TEST_F(Leftovers, NothingLeavesWhenAQueueCannotBeRead)
{
    makeOld(folder.write(kSend + "c00500.req", "x"));
    makeOld(folder.write(kSend + ".~draft-9", "x"));
    // Closes the cached tables first, so that the sweep has to open the damaged file instead of
    // using a table that is already open.
    closeAllBase();
    folder.write(kUser + "quar1in.dbf", "not a table");
    // The incoming queue is the broken one while the files lie in the send folder. One unreadable
    // base must stop the whole sweep, drafts included, because the names it holds are unknown.
    EXPECT_EQ(sweepLeftovers(), 0);
    EXPECT_THAT(filesIn(kSend), UnorderedElementsAreArray({"c00500.req", ".~draft-9"}));
}

// A base that opens well may still fail halfway, and a list of names cut short looks like a
// complete one. The sweep must then remove nothing, or it would take documents whose rows it had
// not reached.
TEST_F(Leftovers, NothingLeavesWhenAReadFailsInTheMiddleOfAQueueOrOfTheArchives)
{
    // More rows than one read of the queue takes, the document that the last of them names among them.
    std::string last;
    for (int row = 0; row < 150; ++row)
        last = queueDocument(kPaymentType, "[PAYMENT]\nSUM = 100\n");
    // Made old so that its row alone protects it. That row is the last one, in the part of the
    // queue whose reads are made to fail.
    makeOld(folder.path(kSend + last));
    {
        ArchBase* archives = openArchBase();
        ASSERT_TRUE(archives);
        QueueRow(*archives).setText("NUM", "1");
        QueueRow(*archives).setText("PATH", "ARCH1");
        ASSERT_TRUE(archives->insertRecord());
        std::filesystem::create_directories(folder.path("ARCH1"));
        const auto archived = openArch(QueueBase::OutgoingArchive, remakePath("ARCH1\\"));
        ASSERT_TRUE(archived);
        archived->row().clear();
        archived->row().setSource("c00900.req");
        ASSERT_TRUE(archived->insertRecord());
    }
    makeOld(folder.write("ARCH1/SEND/c00900.req", "archived"));
    makeOld(folder.write(kSend + "c00500.req", "named by nothing"));
    makeOld(folder.write(kSend + ".~draft-9", "x"));
    closeAllBase();
    const std::vector<std::string> before = filesIn(kSend);

    const auto queueSize = std::filesystem::file_size(folder.path(kUser + "quar1out.dbf"));
    // The sweep's own listing of the archives reads the register first: only the readings after it fail.
    int registerReads = 0;
    {
        // Returning 0 lets each read through; the hook only counts how many of them one listing of
        // the archives takes.
        const test::FileReadHook counting("archlist.dbf", [&](const std::string&, std::int64_t) {
            ++registerReads;
            return 0;
        });
        static_cast<void>(archiveFoldersOf(getUserPath()));
    }
    const struct {
        const char* what;
        std::string file;
        // Gets the offset of a read and its number, counted from 1, and tells whether that read is
        // to fail.
        std::function<bool(std::int64_t offset, int read)> fails;
    } cases[] = {
        {"the queue", "quar1out.dbf",
         [&](std::int64_t offset, int) { return offset > 0 && std::uint64_t(offset) > queueSize / 2; }},
        {"the register of the archives", "archlist.dbf", [&](std::int64_t, int read) { return read > registerReads; }},
    };
    for (const auto& failure : cases) {
        const char* what = failure.what;
        int reads = 0;
        const test::FileReadHook failing(failure.file, [&](const std::string&, std::int64_t offset) {
            return failure.fails(offset, ++reads) ? EIO : 0;
        });
        EXPECT_EQ(sweepLeftovers(), 0) << what;
        // At least one read came before the failing one or after it; a single read would mean that
        // the base was not being read in pieces.
        EXPECT_GT(reads, 1) << what;
        EXPECT_THAT(filesIn(kSend), UnorderedElementsAreArray(before)) << what;
        EXPECT_THAT(filesIn("ARCH1/SEND"), ElementsAre("c00900.req")) << what;
    }
    // The hooks ended with the loop, so the same folder now loses c00500.req and .~draft-9, and
    // the archived document keeps its row's protection.
    EXPECT_EQ(sweepLeftovers(), 2) << "the files that nothing names, once every base reads";
    EXPECT_THAT(filesIn("ARCH1/SEND"), ElementsAre("c00900.req"));
}

TEST_F(Leftovers, ACertificateRequestStaysBesideTheLetterThatCarriesIt)
{
    makeOld(folder.write(kSend + "c00002.req", "-----BEGIN CERTIFICATE REQUEST-----\n"));
    makeOld(folder.write(kSend + "c00003.req", "a request of a letter that was deleted"));
    // No row names c00002.req; the line "# c00002.req 0" in the queued letter's text does. The
    // sweep therefore has to look into the letter, while c00003.req, which no letter mentions,
    // goes.
    const std::string letter =
        queueDocument(264, "@-ZBR_ADM\n*letter.msg 0\n# c00002.req 0\n;Запрос сертификата\nbegin 644 letter.msg\n");
    makeOld(folder.path(kSend + letter));
    EXPECT_EQ(sweepLeftovers(), 1);
    EXPECT_THAT(filesIn(kSend), UnorderedElementsAreArray({letter, std::string("c00002.req")}));
}

TEST_F(Leftovers, ASweepOnAThreadOfItsOwnStopsWithinThePieceOfABaseThatItReadsAndRemovesNothing)
{
    makeOld(folder.write(kSend + "c00500.req", "named by nothing"));
    {
        QueryTable archive(QueueBase::OutgoingArchive);
        archive.beginBatch();
        // 2000 rows make the archive far longer than one read. The names run from a1000000.req to
        // a1001999.req, 12 characters each, which just fills SOURCE.
        for (int number = 0; number < 2000; ++number) {
            archive.row().clear();
            archive.row().setSource("a" + std::to_string(1'000'000 + number) + ".req");
            ASSERT_TRUE(archive.insertRecord(false));
        }
        ASSERT_TRUE(archive.endBatch());
    }
    closeAllBase();

    // The sweep holds at its first read of the archive until it is released.
    std::mutex mutex;
    std::condition_variable changed;
    // The mutex guards both flags and the read count, which the hook changes on the sweep's thread
    // while the test waits on its own.
    bool reading = false;
    bool released = false;
    int reads = 0;
    const test::FileReadHook holding("arch1out.dbf", [&](const std::string&, std::int64_t) {
        std::unique_lock lock(mutex);
        ++reads;
        reading = true;
        changed.notify_all();
        // Once released is set the wait returns at once, so later reads pass through without
        // stopping.
        changed.wait(lock, [&] { return released; });
        return 0;
    });
    {
        LeftoverSweep sweep(kLongAfter);
        {
            std::unique_lock lock(mutex);
            // Makes sure that the sweep is inside its first read before it is told to stop;
            // otherwise it might stop before reading anything and prove nothing.
            changed.wait(lock, [&] { return reading; });
        }
        // Must return without waiting for the thread: that thread is held in the hook until
        // released is set below, and a stop that joined it would hang here.
        sweep.stop();
        {
            const std::lock_guard lock(mutex);
            released = true;
        }
        changed.notify_all();
        EXPECT_EQ(sweep.wait(), 0);
    }
    // The read under way was finished and no other one begun, so the request to stop is looked at
    // between pieces and not only between bases.
    EXPECT_EQ(reads, 1) << "the archive is many pieces long";
    EXPECT_THAT(filesIn(kSend), ElementsAre("c00500.req"));

    // The hook is still in place but no longer holds anything, so this sweep reads the archive to
    // its end and adds to the same count.
    EXPECT_EQ(LeftoverSweep(kLongAfter).wait(), 1);
    EXPECT_GT(reads, 10);
    EXPECT_THAT(filesIn(kSend), testing::IsEmpty());
}

/// Moves the document between the working queue and its archive as a move between screens does: a note, the new
/// row, then the old row deleted; its file stays where it is, in the folder that both share.
bool moveBetweenScreens(std::string_view source)
{
    const QueueBase bases[] = {QueueBase::Outgoing, QueueBase::OutgoingArchive};
    for (const QueueBase from : bases) {
        const QueueBase to = from == QueueBase::Outgoing ? QueueBase::OutgoingArchive : QueueBase::Outgoing;
        const auto origin = openArch(from, getUserPath());
        // The base that has the row is the origin and the other one the target, so each call moves
        // the document back the other way.
        if (!origin || !origin->findSource(source))
            continue;
        const auto target = openArch(to, getUserPath());
        const QueueRow row = origin->row();
        const MoveEnd fromEnd{from, {}, getSendPath(), row.source(), row.dest(), -1, rowKey(row)};
        const MoveEnd toEnd{to, {}, getSendPath(), row.source(), row.dest(), -1, rowKey(row)};
        // The note is begun before either base changes and is held until the function returns,
        // over both the insert and the deletion.
        auto note = MoveNote::begin(fromEnd, toEnd);
        if (!target || !note)
            return false;
        target->row().clear();
        target->row().setSource(row.source());
        target->row().setType(row.type());
        target->row().setComment(row.comment());
        // The insert comes first, so a row names the document at each moment, and a failed insert
        // leaves the old row. The source is looked up again to make sure that the row to be
        // deleted is the current one.
        return target->insertRecord() && origin->findSource(source) && origin->deleteRecord();
    }
    return false;
}

TEST_F(Leftovers, ADocumentThatAnotherWorkstationMovesWhileTheSweepReadsStays)
{
    const std::string moving = queueDocument(kPaymentType, "[PAYMENT]\nSUM = 100\n");
    makeOld(folder.path(kSend + moving));
    makeOld(folder.write(kSend + "c00500.req", "named by nothing"));
    closeAllBase();
    // Starts the document in the archive, which is what inArchive says below.
    ASSERT_TRUE(moveBetweenScreens(moving));
    closeAllBase();

    test::SecondProcess other([&](test::Peer& sweeper) {
        logIn();
        // One signal asks for one move, and the answer is sent only once that move is complete.
        // The loop ends when await gives false.
        while (sweeper.await()) {
            if (!moveBetweenScreens(moving))
                return false;
            sweeper.signal();
        }
        return true;
    });
    // The other workstation moves the document just before the sweep reads the base it moves it from, after the one
    // it moves it to, a few times.
    bool inArchive = true;
    int moves = 0;
    // The name part 1out.dbf fits both quar1out.dbf and arch1out.dbf, so one hook sees the reads
    // of the queue and of its archive.
    const test::FileReadHook moving1out("1out.dbf", [&](const std::string& path, std::int64_t offset) {
        const bool fromArchive = path.ends_with("arch1out.dbf");
        // Acts only at the start of the base that holds the row now, and four times at most. A
        // sweep that had already read the other base would then find the row in neither, and a
        // single pass would take the document for a leftover.
        if (offset != 0 || moves == 4 || fromArchive != inArchive || !(fromArchive || path.ends_with("quar1out.dbf")))
            return 0;
        other.signal();
        // The read waits here until the other process has finished its move, so it already meets
        // the base without the row.
        EXPECT_TRUE(other.await());
        inArchive = !inArchive;
        ++moves;
        return 0;
    });
    // Only c00500.req goes. After four moves the document is back in the archive where it began,
    // and its file has stayed throughout.
    EXPECT_EQ(sweepLeftovers(), 1);
    EXPECT_EQ(moves, 4);
    EXPECT_THAT(filesIn(kSend), ElementsAre(moving));
    EXPECT_TRUE(other.finish());
}

}  // namespace
}  // namespace account
