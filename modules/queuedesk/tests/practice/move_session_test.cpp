// An order taken back from the session screen while the program dies, then signed and sent to the practice bank.

#include "account/move_notes.h"
#include "account/query_table.h"
#include "account/user.h"
#include "contracts/document_lists.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/format_text.h"
#include "tests/support/exchange/exchange.h"
#include "tests/support/file_faults/file_faults.h"

#include <gmock/gmock.h>

namespace {

using account::QueueBase;
using test::Exchange;

TEST(MoveSession, AnOrderTakenBackForSigningReachesTheBankOnceWhereverTheMoveStops)
{
    Exchange exchange;
    contracts::StdEntryTable& entries = *core::getFunction(contracts::kDocumentsLibrary, contracts::kGetEntry)();
    const contracts::ModuleEntry preparation{.name = "WORK", .tag = static_cast<int>(QueueBase::Outgoing)};
    const auto restart = [&] {
        exchange.person.reset();
        exchange.person.emplace(exchange.practice);
    };

    int orders = 0;
    std::string order;
    const int points = test::runAtEachKillPoint({
        .prepare =
            [&] {
                order = formatText("[PAYMENT]\r\nDOC_NUM = %d\r\nSUM = 1,234-00\r\n", ++orders);
                Exchange::prepare(practicebank::kPaymentType, order);
            },
        .run =
            [&](int killAt) {
                restart();
                account::QueryTable& queue = *account::openBase(QueueBase::Outgoing);
                bool found = queue.getFirst();
                while (found && queue.row().status() != account::QueueStatus::Ready)
                    found = queue.getNext();
                if (!found || !queue.lockRecord())
                    return false;
                const contracts::SelectedDoc document{&queue, account::getSendPath(), QueueBase::Outgoing};
                test::dieAtFileEvent(killAt);
                return entries.copyDocs(preparation, contracts::Transfer::Move,
                                        {[&] { return &document; }, [] { return nullptr; }});
            },
        .check =
            [&](bool) {
                restart();
                account::settleMoves();  // as the first screen's list does at the start
                Exchange::signWaiting();
                Exchange::runSession();
                const std::vector<practicebank::Document> received = exchange.bank().documents();
                ASSERT_EQ(received.size(), static_cast<std::size_t>(orders));
                EXPECT_THAT(received.back().content, testing::StartsWith(order));
            },
    });
    EXPECT_GT(points, 3);
}

}  // namespace
