/*
 * Moves or copies one document between lists in a second process that is killed, made to fail or
 * paused at successive file events, then checks what the next start makes of the remains. Each
 * round clears all places and puts the document at its source, arms the file event just before
 * copyDocs, and lets settling run. Rows are then read back from six tables, with their files and
 * code lines. A move must end as exactly one row, at the source or the target; a copy keeps its
 * source row and adds at most one. While a move is unsettled, a .mov note lies in the user folder.
 */
#include "account/auxiliary_bases.h"
#include "account/move_notes.h"
#include "account/user.h"
#include "documents/lists/entry_table.h"
#include "kernel/data/io/paths.h"
#include "platform/os/file_system.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/screens/recording_shell.h"
#include "tests/support/second_process.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

namespace docdesk {
namespace {

using account::QueueBase;
using account::QueueStatus;
using contracts::Transfer;

// The document is recognised by this comment in any table, because a move may change its base,
// status and signed file.
constexpr std::string_view kComment = "the order";
// The entries ending in "@7" in kMoves name this archive, so the two must change together.
constexpr int kArchiveNumber = 7;

/// Where a document can lie: a base of the user folder, or of archive 7 in the folder OLD.
struct Place {
    // Together with inArchive7 this picks both the table and the folder; see tableOf and folderOf.
    QueueBase base;
    bool inArchive7 = false;

    // Compares both members, so the outgoing archive of the user folder and that of archive 7 are
    // different places.
    bool operator==(const Place&) const = default;
};

// Copies of a row's values, which stay usable after the table has walked on or has been closed.
struct Found {
    Place place;
    QueueStatus status;
    std::string source;
    std::string dest;
};

/// A document in one place, moved or copied by one screen to another while the process dies at each file event.
class MoveCrash : public testing::Test, protected test::UserFolder {
protected:
    // Registers archive 7 and makes its two folders exist by writing a file into each. The folders
    // stay when reset later deletes those files.
    MoveCrash()
    {
        account::ArchBase& archives = *account::openArchBase();
        archives.field("NUM") = std::to_string(kArchiveNumber);
        archives.field("PATH") = folder.path("OLD");
        EXPECT_TRUE(archives.insertRecord());
        archives.getFirst();
        folder.write("OLD/SEND/.keep", "");
        folder.write("OLD/RECEIVE/.keep", "");
    }

    // Empty for a place in the user folder, so callers ask inArchive7 first and take the user's
    // own paths otherwise.
    [[nodiscard]] std::string root(const Place& place) const
    {
        return place.inArchive7 ? account::remakePath(core::checkPath(folder.path("OLD"))) : std::string();
    }

    static bool isOutgoing(QueueBase base) { return base == QueueBase::Outgoing || base == QueueBase::OutgoingArchive; }

    // In the user folder a queue and its archive share one folder: Outgoing and OutgoingArchive
    // both give the send path. A move between those two therefore changes the table but not the
    // folder, while a move to or from archive 7 changes both.
    [[nodiscard]] std::string folderOf(const Place& place) const
    {
        if (place.inArchive7)
            return root(place) + (isOutgoing(place.base) ? "SEND\\" : "RECEIVE\\");
        return isOutgoing(place.base) ? account::getSendPath() : account::getRecievePath();
    }

    // The base alone does not name a table: OutgoingArchive exists under the user path and again
    // under OLD, and the path decides between them.
    [[nodiscard]] std::shared_ptr<account::QueryTable> tableOf(const Place& place) const
    {
        return account::openArch(place.base, place.inArchive7 ? root(place) : account::getUserPath());
    }

    /// The document's two files and its row, signed and sent or received and decoded.
    void place(const Place& where, QueueStatus status)
    {
        // The files come first, so the row inserted below names files that are already there.
        const std::string target = folderOf(where);
        ASSERT_TRUE(platform::writeFile(target + kName, kText) && platform::writeFile(target + kDest, kSigned))
            << target;
        const auto table = tableOf(where);
        ASSERT_TRUE(table);
        // The row writes through to the table's current record: the setters fill what insertRecord
        // stores at the end.
        const account::QueueRow row = table->row();
        row.clear();
        row.setId(41);
        row.setType(kPaymentType);
        row.setStatus(status);
        row.setSource(kName);
        row.setSourceLength(static_cast<std::int64_t>(kText.size()));
        row.setDest(kDest);
        row.setDestLength(static_cast<std::int64_t>(kSigned.size()));
        row.setBankId("B0000001");
        row.setGuid("{1D6A1EE3-0000-4000-8000-000000000041}");
        row.setComment(std::string(kComment));
        // Made after all the fields are set and before the insert, so that it is stored with the
        // row. findDocument expects to read it back as Valid.
        account::makeCodeLine(*table, account::Stage::Signed);
        ASSERT_TRUE(table->insertRecord());
    }

    /// Every live row of the document, with its files checked unless asked not to.
    [[nodiscard]] std::vector<Found> findDocument(bool checked = true) const
    {
        std::vector<Found> found;
        // All six places are searched, not just source and target, so a copy that landed in a
        // wrong list is counted too.
        for (const Place where : {Place{QueueBase::Outgoing}, Place{QueueBase::Incoming},
                                  Place{QueueBase::OutgoingArchive}, Place{QueueBase::IncomingArchive},
                                  Place{QueueBase::OutgoingArchive, true}, Place{QueueBase::IncomingArchive, true}}) {
            const auto table = tableOf(where);
            EXPECT_TRUE(table);
            const account::QueueRow row = table->row();
            for (bool on = table->getFirst(); on; on = table->getNext()) {
                if (row.comment() != kComment)
                    continue;
                // Added before the checks, so the number of rows is right whether or not the files
                // are examined.
                found.push_back({where, row.status(), row.source(), row.dest()});
                if (!checked)
                    continue;
                // Set by reset for the move whose text is deleted beforehand; there the missing
                // text is expected and only the signed file and the code line are checked.
                if (!textGone) {
                    // A missing file reads as "(none)", which fails the comparison with a readable
                    // value.
                    EXPECT_EQ(platform::readFile(folderOf(where) + row.source()).value_or("(none)"), kText)
                        << row.source();
                }
                // An empty name is allowed: a document returned to preparation has no signed file
                // any more.
                EXPECT_TRUE(row.dest().empty() || platform::isFile(folderOf(where) + row.dest())) << row.dest();
                account::CodeWords words{};
                EXPECT_EQ(account::getCodeLine(*table, words), account::CodeState::Valid) << row.source();
            }
        }
        return found;
    }

    /// Rows that a session would send.
    [[nodiscard]] int sendable() const
    {
        // Counts rows that are Ready and whose signed file exists. When a move to preparation
        // stops between its two rows, the new one has no signed file and does not count, so the
        // result stays at 1 at most and the order cannot go out twice.
        int count = 0;
        const auto table = tableOf({QueueBase::Outgoing});
        for (bool on = table->getFirst(); on; on = table->getNext()) {
            const account::QueueRow row = table->row();
            count += row.status() == QueueStatus::Ready && !row.dest().empty() &&
                     platform::isFile(account::getSendPath() + row.dest());
        }
        return count;
    }

    // One case of the table below. The entry's prefix gives the target base and an "@" in it means
    // archive 7; targetBase and targetOf read it so.
    struct Move {
        const char* what;
        Place from;
        QueueStatus status;
        std::string entry;
        Transfer transfer;
        bool textGone;  ///< the order's text was lost before the move
    };

    /// The next start: its first screen opens its list.
    void openScreen()
    {
        // There is no call of settleMoves here: the tests that use this function expect createStd
        // to do the settling.
        logIn();
        ASSERT_TRUE(_GET_ENTRY()->createStd(
            shell, {QueueBase::Outgoing, account::getSendPath(), contracts::Origin::Outgoing, "WORK"}));
    }

    // An empty result means that every move is settled; a move stopped between its two rows leaves
    // one note.
    [[nodiscard]] static std::vector<platform::FileInfo> notes()
    {
        return platform::listFolder(account::getUserPath(), "*.mov");
    }

    /// Every file of the places' folders that no row names.
    [[nodiscard]] std::vector<std::string> unnamedFiles() const
    {
        // Both names of each row go in with their folder. For an empty signed name this adds the
        // bare folder path, which equals no file and so does no harm.
        std::vector<std::string> named;
        for (const Found& row : findDocument()) {
            named.push_back(folderOf(row.place) + row.source);
            named.push_back(folderOf(row.place) + row.dest);
        }
        std::vector<std::string> unnamed;
        // Four folders cover all six places, since the archives in the user folder share the
        // folders of their queues.
        for (const Place where : {kWork, Place{QueueBase::Incoming}, Place{QueueBase::OutgoingArchive, true},
                                  Place{QueueBase::IncomingArchive, true}}) {
            for (const auto& file : platform::listFolder(folderOf(where), "*.*")) {
                if (file.name != ".keep" && file.name != "counter.dat" &&
                    std::ranges::find(named, folderOf(where) + file.name) == named.end())
                    unnamed.push_back(folderOf(where) + file.name);
            }
        }
        return unnamed;
    }

    /// The state that the next start finds, read by another workstation. Settled by the start's first screen, or
    /// by hand.
    void expectSettled(const Move& move, const Place& to, bool ended, bool byScreen = false)
    {
        // With byScreen the settling happens here, before the second process starts, and that
        // process only reads the result. Otherwise the second process settles by itself. In both
        // cases sendable is asked first, as the order must not be doubled even for a moment.
        if (byScreen) {
            EXPECT_LE(sendable(), 1) << "before the start settles it";
            openScreen();
        }
        test::SecondProcess next([&](test::Peer&) {
            logIn();
            if (!byScreen) {
                EXPECT_LE(sendable(), 1) << "before the start settles it";
                account::settleMoves();
            }
            EXPECT_THAT(notes(), testing::IsEmpty());
            // Stray files are ruled out only for a transfer that ran to its end; after an
            // interrupted one this is not checked.
            if (ended) {
                EXPECT_THAT(unnamedFiles(), testing::IsEmpty());
            }

            const std::vector<Found> rows = findDocument();
            const auto at = [&](const Place& where) { return std::ranges::count(rows, where, &Found::place); };
            if (move.transfer == Transfer::Copy) {
                // The source row must survive a copy. If source and target are the same list, the
                // new row counts there as well: "sent to preparation" with two rows gives 1 + 1 =
                // 2, while "archive to preparation" gives 1 at its source.
                EXPECT_EQ(at(move.from), 1 + (move.from == to && rows.size() == 2));
                EXPECT_LE(rows.size(), 2U);
                EXPECT_TRUE(!ended || rows.size() == 2U);
                return true;
            }
            EXPECT_EQ(rows.size(), 1U);
            // One row can be sent only if the remaining row is Ready in the outgoing queue. For
            // "session to preparation" that is 1 while the old row stands and 0 once the new one
            // has replaced it. Answers are Ready too, but lie in another base and give 0.
            EXPECT_EQ(sendable(), 0 + (rows.size() == 1 && rows[0].status == QueueStatus::Ready &&
                                       rows[0].place.base == QueueBase::Outgoing));
            // The checks below read the single row, so any other number ends here.
            if (rows.size() != 1)
                return false;
            const Found& row = rows.front();
            // Within one list the place proves nothing, so the status decides. For "session to
            // preparation" a row still Ready has not moved, and any other status means that it
            // has.
            const bool moved = row.place == to && !(move.from == to && row.status == move.status);
            EXPECT_TRUE(moved || row.place == move.from);
            // An interrupted move may end on either side, but one that ran to its end must have
            // arrived.
            EXPECT_TRUE(moved || !ended);
            // Arriving in preparation takes the signatures away: the status starts again and the
            // signed file's name is cleared. A document that stayed behind must still have its
            // signed file.
            if (to.base == QueueBase::Outgoing && moved) {
                EXPECT_EQ(row.status, QueueStatus::NeedsBothSignatures);
                EXPECT_EQ(row.dest, "");
            } else if (!moved) {
                EXPECT_EQ(row.dest, kDest);
            }
            return true;
        });
        EXPECT_TRUE(next.finish()) << move.what;
    }

    static constexpr Place kWork{QueueBase::Outgoing};
    // Tests pick cases by index (0, 1, 5, 9 and 15), so add new ones at the end.
    static inline const Move kMoves[] = {
        {"session to preparation", kWork, QueueStatus::Ready, "WORK", Transfer::Move},
        {"import to preparation", kWork, QueueStatus::Imported, "WORK", Transfer::Move},
        {"sent to preparation", kWork, QueueStatus::Sent, "WORK", Transfer::Copy},
        {"sent back to preparation", kWork, QueueStatus::Sent, "WORK", Transfer::Move},
        {"sent to the archive", kWork, QueueStatus::Sent, "ARCH_OUT", Transfer::Move},
        {"sent to archive 7", kWork, QueueStatus::Sent, "ARCH_OUT@7", Transfer::Move},
        {"archive 7 to the archive", {QueueBase::OutgoingArchive, true}, QueueStatus::Sent, "ARCH_OUT", Transfer::Move},
        {"archive to preparation", {QueueBase::OutgoingArchive}, QueueStatus::Sent, "WORK", Transfer::Copy},
        {"archive 7 to preparation", {QueueBase::OutgoingArchive, true}, QueueStatus::Sent, "WORK", Transfer::Copy},
        {"answers to their archive", {QueueBase::Incoming}, QueueStatus::Ready, "ARCH_IN", Transfer::Move},
        {"answers archive to archive 7", {QueueBase::IncomingArchive}, QueueStatus::Ready, "ARCH_IN@7", Transfer::Move},
        {"archive back to preparation", {QueueBase::OutgoingArchive}, QueueStatus::Sent, "WORK", Transfer::Move},
        {"archive to archive 7", {QueueBase::OutgoingArchive}, QueueStatus::Sent, "ARCH_OUT@7", Transfer::Move},
        {"archive 7 to the answers archive",
         {QueueBase::IncomingArchive, true},
         QueueStatus::Ready,
         "ARCH_IN",
         Transfer::Move},
        {"sent to archive 7 without its text", kWork, QueueStatus::Sent, "ARCH_OUT@7", Transfer::Move, true},
        {"ready to the archive", kWork, QueueStatus::Ready, "ARCH_OUT", Transfer::Move},
    };

    // Looks at the prefix only, so "ARCH_OUT@7" and "ARCH_OUT" give the same base. Whatever begins
    // with neither WORK nor ARCH_OUT is taken for the archive of answers.
    static QueueBase targetBase(const Move& move)
    {
        if (move.entry.starts_with("WORK"))
            return QueueBase::Outgoing;
        return move.entry.starts_with("ARCH_OUT") ? QueueBase::OutgoingArchive : QueueBase::IncomingArchive;
    }

    static Place targetOf(const Move& move) { return {targetBase(move), move.entry.find('@') != std::string::npos}; }

    /// Nothing but the document where the move begins.
    void reset(const Move& move)
    {
        // Rows, files and notes of the previous round all go before the document is put down; a
        // note left over would be settled in the next round and spoil its result.
        logIn();
        for (const Place& each :
             {kWork, Place{QueueBase::Incoming}, Place{QueueBase::OutgoingArchive}, Place{QueueBase::IncomingArchive},
              Place{QueueBase::OutgoingArchive, true}, Place{QueueBase::IncomingArchive, true}}) {
            const auto table = tableOf(each);
            // Starts from the first row again after each deletion, so the walk does not depend on
            // where a deletion leaves the table.
            for (bool on = table->getFirst(); on; on = table->getFirst())
                ASSERT_TRUE(table->deleteRecord());
            for (const auto& file : platform::listFolder(folderOf(each), "*.*"))
                platform::removeFile(folderOf(each) + file.name);
        }
        for (const auto& note : platform::listFolder(account::getUserPath(), "*.mov"))
            platform::removeFile(account::getUserPath() + note.name);
        place(move.from, move.status);
        textGone = move.textGone;
        // The text is deleted after place has written it, so the row still names a file that no
        // longer exists.
        if (textGone) {
            ASSERT_TRUE(platform::removeFile(folderOf(move.from) + kName));
        }
    }

    /// Stops the move where it has inserted the new row and not yet deleted the old one.
    bool stopBetweenTheRows(const Move& move)
    {
        // Tries kill points 1, 2, 3 and so on, each from a fresh start, until both rows are live.
        // A mover that finishes has outlived its kill point, so later points cannot help either
        // and the search fails. The limit keeps the loop finite.
        for (int killAt = 1; killAt < 100; ++killAt) {
            reset(move);
            test::SecondProcess mover(
                [&](test::Peer&) { return moveOnce(move, [&] { test::dieAtFileEvent(killAt); }); });
            if (mover.finish())
                return false;
            // Unchecked, because only the number of rows matters in a move that stopped halfway.
            if (findDocument(false).size() == 2)
                return true;
        }
        return false;
    }

    /// Moves the row of the document at that status, as a screen does: the walk takes the row under its lock only
    /// once the move has begun.
    void moveRow(const Place& from, QueueStatus status, const std::string& entry)
    {
        // Only notes the position, without a lock. The row may change or vanish before copyDocs
        // asks for it, which is what the callback below allows for.
        const auto table = tableOf(from);
        core::Position position = core::kNoPosition;
        for (bool on = table->getFirst(); on && position == core::kNoPosition; on = table->getNext()) {
            if (table->row().comment() == kComment && table->row().status() == status)
                position = table->getPos();
        }
        const contracts::SelectedDoc document{table.get(), folderOf(from), from.base};
        const auto first = [&]() -> const contracts::SelectedDoc* {
            // The second goToPos reads the row again under the lock, so the status compared is the
            // current one and not that from before the lock. If settling has removed the row or
            // its status differs, the callback gives null and there is nothing to move.
            const bool taken = position != core::kNoPosition && table->goToPos(position) && table->lockRecord() &&
                               table->goToPos(position) && table->row().status() == status;
            return taken ? &document : nullptr;
        };
        // Only the entry is filled in, as targetBase reads nothing else.
        Move probe{};
        probe.entry = entry;
        const contracts::ModuleEntry target{.name = entry, .tag = static_cast<int>(targetBase(probe))};
        // The second callback ends the selection at once, so one document is moved at most.
        _GET_ENTRY()->copyDocs(target, Transfer::Move, {first, [] { return nullptr; }});
        table->unlockAllRecords();
    }

    // Counts the rows that have arrived in preparation, where the signing starts again.
    [[nodiscard]] static int restarted(const std::vector<Found>& rows)
    {
        return static_cast<int>(std::ranges::count(rows, QueueStatus::NeedsBothSignatures, &Found::status));
    }

    /// In the second process: the target screen takes the document, as it does when the source screen hands it over.
    bool moveOnce(const Move& move, const std::function<void()>& arm)
    {
        logIn();
        // The screens of the user folder's queues work on the shared table, as the target does.
        const bool isQueue =
            !move.from.inArchive7 && (move.from.base == QueueBase::Outgoing || move.from.base == QueueBase::Incoming);
        // A shared_ptr with no owner: it points at the shared table but will not delete it. Places
        // other than the two queues get a table of their own from tableOf.
        const auto source = isQueue ? std::shared_ptr<account::QueryTable>(std::shared_ptr<account::QueryTable>(),
                                                                           account::openBase(move.from.base))
                                    : tableOf(move.from);
        // The row must be locked before it is handed over. A failure here returns false before
        // anything is armed.
        if (!source || !source->findSource(kName) || !source->lockRecord())
            return false;
        const contracts::SelectedDoc document{source.get(), folderOf(move.from), move.from.base};
        const contracts::ModuleEntry entry{.name = move.entry, .tag = static_cast<int>(targetBase(move))};
        // Armed only now, so that logging in, opening the table and locking the row are not
        // counted and event 1 belongs to copyDocs.
        arm();
        return _GET_ENTRY()->copyDocs(entry, move.transfer, {[&] { return &document; }, [] { return nullptr; }});
    }

    test::RecordingShell shell;
    // Follows the move that reset prepared last; findDocument reads it.
    bool textGone = false;

    static inline const std::string kName = "c00041.req";
    static inline const std::string kDest = "s00041.sgn";
    static inline const std::string kText = "[PAYMENT]\r\nSUM = 1234\r\n";
    // Just filler: the checks ask whether the signed file exists, not what is in it.
    static inline const std::string kSigned = std::string(500, 'c');
};

// Each round dies one file event later than the one before, and the next start settles through its
// first screen. Requiring more than three points makes sure that the kills really fell inside the
// move.
TEST_F(MoveCrash, EveryMoveOfCopyDocsEndsInOneListWhereverItStops)
{
    for (const Move& move : kMoves) {
        SCOPED_TRACE(move.what);
        const int points = test::runAtEachKillPoint({
            .prepare = [&] { reset(move); },
            .run = [&](int killAt) { return moveOnce(move, [&] { test::dieAtFileEvent(killAt); }); },
            .check = [&](bool ended) { expectSettled(move, targetOf(move), ended, true); },
        });
        EXPECT_GT(points, 3);
    }
}

// The process lives on after a failed write, and settleMoves is called directly. The check passes
// false for ended, as the document may rest at the source or at the target.
TEST_F(MoveCrash, EveryMoveOfCopyDocsEndsInOneListWhateverWriteFails)
{
    for (const Move& move : kMoves) {
        SCOPED_TRACE(move.what);
        const int points = test::runAtEachFailPoint({
            .prepare = [&] { reset(move); },
            .run = [&](int failAt, int error) { return moveOnce(move, [&] { test::failAtFileEvent(failAt, error); }); },
            .check = [&](int, bool) { expectSettled(move, targetOf(move), false); },
        });
        EXPECT_GT(points, 3);
    }
}

// Settles from this process while the mover stands still in the middle of its move. The settling
// must not touch that move, which then has to finish at its target with a single row. The pause
// goes one event further each round, until a round in which it is not reached.
TEST_F(MoveCrash, AWorkstationThatStartsMeanwhileLeavesAMoveUnderWayAlone)
{
    for (const Move& move : {kMoves[0], kMoves[5], kMoves[9]}) {
        SCOPED_TRACE(move.what);
        bool paused = true;
        for (int pauseAt = 1; paused; ++pauseAt) {
            reset(move);
            test::SecondProcess mover([&](test::Peer& test) {
                bool reached = false;
                const bool done = moveOnce(move, [&] {
                    test::pauseAtFileEvent(pauseAt, [&] {
                        reached = true;
                        test.signal();
                        test.await();
                    });
                });
                // Cleared before the file below is written, since that write could otherwise set
                // off the pause itself.
                test::clearFileFaults();
                // If the move ended before the pause point, this signal replaces the one from the
                // pause; the other process would wait for ever without it.
                if (!reached)
                    test.signal();
                // The file carries the flag to the parent, which cannot see the variables of the
                // second process. It is written even if the move failed, because done is tested
                // last.
                return platform::writeFile(folder.path("paused"), reached ? "1" : "0") && done;
            });
            ASSERT_TRUE(mover.await());
            account::settleMoves();
            mover.signal();
            ASSERT_TRUE(mover.finish()) << "at event " << pauseAt;
            paused = folder.read("paused") == "1";

            logIn();
            const std::vector<Found> rows = findDocument();
            ASSERT_EQ(rows.size(), 1U) << "at event " << pauseAt;
            EXPECT_EQ(rows.front().place, targetOf(move)) << "at event " << pauseAt;
        }
    }
}

}  // namespace
}  // namespace docdesk

namespace docdesk {
namespace {

// Settling needs the old row, and here another process has it locked. The note and both rows must
// then stay, and the new row must refuse to move on, until a later move finds the old row free and
// settles first.
TEST_F(MoveCrash, AMoveLeftUnsettledByABusyRowKeepsBothRowsFromAnotherMoveUntilItSettles)
{
    share();
    for (const Move& move : {kMoves[0], kMoves[1]}) {
        SCOPED_TRACE(move.what);
        ASSERT_TRUE(stopBetweenTheRows(move));
        ASSERT_THAT(notes(), testing::SizeIs(1));

        // Another workstation has the old row open while this one starts again.
        test::SecondProcess holder([&](test::Peer& test) {
            logIn();
            const auto table = tableOf(move.from);
            bool on = table->getFirst();
            // The old row is the one that still has the status it had before the move; the new one
            // already needs its signatures.
            while (on && table->row().status() != move.status)
                on = table->getNext();
            const bool held = on && table->lockRecord();
            // Signals even if the lock failed, so the test does not hang; the returned value then
            // reports the failure.
            test.signal();
            test.await();
            return held;
        });
        ASSERT_TRUE(holder.await());
        openScreen();
        EXPECT_THAT(notes(), testing::SizeIs(1));
        moveRow(kWork, QueueStatus::NeedsBothSignatures, "ARCH_OUT");  // refused: it waits for the settling
        holder.signal();
        ASSERT_TRUE(holder.finish());
        std::vector<Found> rows = findDocument(false);
        EXPECT_EQ(rows.size(), 2U);
        EXPECT_EQ(restarted(rows), 1);

        // A workstation that opened its screens before the crash moves the old copy again: the settling comes first.
        test::SecondProcess running([&](test::Peer&) {
            logIn();
            // Asks to move the old copy. Settling removes it first, so the callback in moveRow
            // finds nothing to take and no third row appears.
            moveRow(kWork, move.status, "WORK");
            return true;
        });
        ASSERT_TRUE(running.finish());
        rows = findDocument();
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(restarted(rows), 1);
        EXPECT_THAT(notes(), testing::IsEmpty());
    }
}

// A sent row must not be deleted as the leftover of a move. The old row is set to Sent behind the
// move's back, and settling must then keep it and drop the new one, whether that lies in the same
// list or in the archive.
TEST_F(MoveCrash, ASettlingKeepsAnOldRowThatWasSentAfterTheMoveBegan)
{
    for (const Move& move : {kMoves[0], kMoves[15]}) {
        SCOPED_TRACE(move.what);
        ASSERT_TRUE(stopBetweenTheRows(move));
        {
            // As a session that knew nothing of the move would have had it.
            const auto table = tableOf(kWork);
            bool on = table->getFirst();
            while (on && table->row().status() != move.status)
                on = table->getNext();
            ASSERT_TRUE(on);
            // Only the status changes and the code line is not made again; the rows are read
            // unchecked below.
            table->row().setStatus(QueueStatus::Sent);
            ASSERT_TRUE(table->updateRecord());
        }
        openScreen();
        const std::vector<Found> rows = findDocument(false);
        ASSERT_EQ(rows.size(), 1U);
        EXPECT_EQ(rows.front().place, kWork);
        EXPECT_EQ(rows.front().status, QueueStatus::Sent);
        EXPECT_THAT(notes(), testing::IsEmpty());
    }
}

}  // namespace
}  // namespace docdesk
