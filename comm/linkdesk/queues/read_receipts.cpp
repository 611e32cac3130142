/*
 * Turns the receipts not yet sent into one outgoing document and deletes them once that document
 * is ready to go. Control runs in a fixed order: old leftovers are dropped, the unsent rows are
 * copied, the document is queued and handed to the caller's function, and its row is then judged.
 * Until that verdict the receipt table is left unchanged, so a failure at any step leaves the
 * receipts for the next call.
 */
#include "comm/linkdesk/queues/read_receipts.h"

#include "account/auxiliary_bases.h"
#include "account/query_table.h"
#include "account/queued_document.h"
#include "comm/linkdesk/queues/outgoing_queue.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/simple_task.h"

namespace linkdesk {
namespace {

using account::QueueBase;
using account::QueueRow;
namespace column = account::column;

struct Receipts {
    core::SimpleTask document;
    std::vector<core::Position> rows;
};

Receipts gatherUnsent(account::RIBase& table)
{
    Receipts receipts;
    const QueueRow row(table);
    for (bool found = table.getFirst(); found; found = table.getNext()) {
        if (row.number("SEND") != 0)
            continue;
        core::SimpleRecord& record = receipts.document.add("SINFO").add();
        for (const auto name : {column::kDate, column::kTime, column::kType, column::kBankId, column::kGuid})
            record.add(name, row.text(name));
        // The position is kept so that exactly the gathered rows can be deleted later; a receipt
        // added in the meantime stays.
        receipts.rows.push_back(table.getPos());
    }
    return receipts;
}

/// A program that died at the wrong moment leaves such a document unsigned, or sent but not yet deleted.
void discardLeftovers()
{
    account::QueryTable outgoing(QueueBase::Outgoing);
    for (bool found = outgoing.getFirst(); found; found = outgoing.getNext()) {
        const QueueRow row(outgoing);
        if (row.type() == contracts::kReadReceiptsType && row.status() != account::QueueStatus::Ready)
            discardOutgoing(outgoing);
    }
}

bool queueCoded(const core::SimpleTask& document, const std::function<void(core::DTable&)>& code)
{
    const auto queued = account::queueDocument({}, document, contracts::kReadReceiptsType, "ReadInfo");
    if (!queued)
        return false;

    // Not the cached base, which the session's list may have sorted or filtered.
    account::QueryTable outgoing(QueueBase::Outgoing);
    const std::string name = core::getFileName(*queued);
    if (!outgoing.findSource(name))
        return false;
    code(outgoing);
    // The callback may leave the table on another row, so the document is looked up again before
    // its status is read.
    if (!outgoing.findSource(name))
        return false;
    if (outgoing.row().status() == account::QueueStatus::Ready && !outgoing.row().dest().empty())
        return true;
    // The receipts are still in their own table, so dropping the document loses none of them.
    discardOutgoing(outgoing);
    return false;
}

}  // namespace

void queueReadReceipts(const std::function<void(core::DTable& outgoing)>& code)
{
    discardLeftovers();
    account::RIBase* table = account::openRiBase();
    if (!table)
        return;
    const Receipts receipts = gatherUnsent(*table);
    if (receipts.rows.empty())
        return;

    if (!queueCoded(receipts.document, code))
        return;
    for (const core::Position row : receipts.rows) {
        if (table->goToPos(row))
            table->deleteRecord();
    }
}

}  // namespace linkdesk
