// Orders moved from the session screen while the program dies, then sent to the practice bank.

#include "account/auxiliary_bases.h"
#include "account/move_notes.h"
#include "account/query_table.h"
#include "account/user.h"
#include "contracts/document_lists.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/paths.h"
#include "platform/os/format_text.h"
#include "tests/support/exchange/exchange.h"
#include "tests/support/file_faults/file_faults.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace {

using account::QueueBase;
using test::Exchange;

/// The program started afresh over the same installation.
void restart(Exchange& exchange)
{
    exchange.person.reset();
    exchange.person.emplace(exchange.practice);
}

/// Moves the first order of the outgoing queue that is ready to be sent into `to`, as the session screen does, dying
/// at the `killAt`th file event from the move on.
bool moveFirstReady(const contracts::ModuleEntry& to, int killAt)
{
    // Leaves the queue positioned on the order to be moved and holds its lock, since the transfer
    // below works on the current row. Returns false if no order is ready or the row cannot be
    // locked.
    account::QueryTable& queue = *account::openBase(QueueBase::Outgoing);
    bool found = queue.getFirst();
    while (found && queue.row().status() != account::QueueStatus::Ready)
        found = queue.getNext();
    if (!found || !queue.lockRecord())
        return false;
    contracts::StdEntryTable& entries = *core::getFunction(contracts::kDocumentsLibrary, contracts::kGetEntry)();
    const contracts::SelectedDoc document{&queue, account::getSendPath(), QueueBase::Outgoing};
    // Armed only after the search and the lock, so that the file events counted belong to the
    // move.
    test::dieAtFileEvent(killAt);
    // The first callback hands over the document and the second ends the list at once, so exactly
    // one order is moved.
    return entries.copyDocs(to, contracts::Transfer::Move, {[&] { return &document; }, [] { return nullptr; }});
}

// Every round adds an order to the same installation, so the bank's total has to keep pace with
// the counter. In the third round three documents are expected: two would mean a lost order, four
// one sent twice.
TEST(MoveSession, AnOrderTakenBackForSigningReachesTheBankOnceWhereverTheMoveStops)
{
    Exchange exchange;
    const contracts::ModuleEntry preparation{.name = "WORK", .tag = static_cast<int>(QueueBase::Outgoing)};

    int orders = 0;
    std::string order;
    const int points = test::runAtEachKillPoint({
        .prepare =
            [&] {
                // The running number makes each order's text different, so the last document at
                // the bank can be matched to this round.
                order = formatText("[PAYMENT]\r\nDOC_NUM = %d\r\nSUM = 1,234-00\r\n", ++orders);
                Exchange::prepare(practicebank::kPaymentType, order);
            },
        .run =
            [&](int killAt) {
                // Starts afresh before the move, so nothing held in memory from the previous round
                // takes part.
                restart(exchange);
                return moveFirstReady(preparation, killAt);
            },
        .check =
            [&](bool) {
                restart(exchange);
                account::settleMoves();  // as the first screen's list does at the start
                // An order that reached preparation has to be signed again before the session can
                // send it. Unfinished moves are settled first, so that it is clear by then which
                // orders are waiting.
                Exchange::signWaiting();
                Exchange::runSession();
                const std::vector<practicebank::Document> received = exchange.bank().documents();
                ASSERT_EQ(received.size(), static_cast<std::size_t>(orders));
                EXPECT_THAT(received.back().content, testing::StartsWith(order));
            },
    });
    // Guards against an empty success: if hardly any file event were hit, the checks above would
    // prove little.
    EXPECT_GT(points, 3);
}

TEST(MoveSession, AnOrderMovedToAnArchiveOutOfReachIsNotSentWhileTheMoveWaitsToSettle)
{
    Exchange exchange;
    const contracts::ModuleEntry archive7{.name = "ARCH_OUT@7", .tag = static_cast<int>(QueueBase::OutgoingArchive)};
    const std::string folder = exchange.practice.path("ARCH7");
    // The archive record is inserted directly, not through the screen, so its folders have to be
    // made by hand. The number 7 must agree with the "@7" in the entry's name.
    std::filesystem::create_directories(folder + "/SEND");
    std::filesystem::create_directories(folder + "/RECEIVE");
    {
        account::ArchBase& archives = *account::openArchBase();
        archives.field("NUM") = "7";
        archives.field("PATH") = exchange.practice.storedPath("ARCH7");
        ASSERT_TRUE(archives.insertRecord());
    }
    // Counts the rows in the archive's own table, opened anew on each call. A table that cannot be
    // opened counts as empty.
    const auto archived = [&] {
        const auto table = account::openArch(
            QueueBase::OutgoingArchive, account::remakePath(core::checkPath(exchange.practice.storedPath("ARCH7"))));
        int rows = 0;
        for (bool found = table && table->getFirst(); found; found = table->getNext())
            ++rows;
        return rows;
    };

    int orders = 0;
    std::size_t sent = 0;
    int archivedBefore = 0;
    const int points = test::runAtEachKillPoint({
        .prepare =
            [&] {
                Exchange::prepare(practicebank::kPaymentType,
                                  formatText("[PAYMENT]\r\nDOC_NUM = %d\r\nSUM = 1,234-00\r\n", ++orders));
                // Taken before the move, so that the check can tell from a changed count whether
                // this round's order reached the archive.
                archivedBefore = archived();
            },
        .run =
            [&](int killAt) {
                restart(exchange);
                return moveFirstReady(archive7, killAt);
            },
        .check =
            [&](bool) {
                restart(exchange);
                // Once its row is in the archive the user has taken the order out of the session, whatever the
                // crash left in the queue.
                sent += archived() == archivedBefore ? 1 : 0;
                // Renaming the folder puts the archive out of reach. The rows had to be counted
                // before this, since their table lies inside it.
                std::filesystem::rename(folder, folder + ".away");
                Exchange::runSession();
                // An upper bound only: with the archive away, an order whose move is unfinished
                // may be held back, but one that was already archived must not go out.
                EXPECT_LE(exchange.bank().documents().size(), sent) << "with the archive out of reach";
                std::filesystem::rename(folder + ".away", folder);
                // With the archive back the unfinished move can be settled, so an order held back
                // above has to be sent now and the total must match exactly.
                Exchange::runSession();
                EXPECT_EQ(exchange.bank().documents().size(), sent);
            },
    });
    EXPECT_GT(points, 3);
}

}  // namespace
