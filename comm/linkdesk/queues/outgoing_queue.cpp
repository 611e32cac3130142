#include "comm/linkdesk/queues/outgoing_queue.h"

#include "account/journal/journal.h"
#include "account/move_notes.h"
#include "account/user.h"
#include "kernel/data/text/text.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"

namespace linkdesk {
namespace {

using account::QueueRow;
using account::QueueStatus;
using contracts::QueueResult;

constexpr std::size_t kPlainCommentLength = 40;
constexpr std::size_t kAuthenticatedCommentLength = 79;

std::string lineOf(const QueueRow& row, LineForm form)
{
    const std::string file = core::strLower(row.dest());
    if (form == LineForm::Plain) {
        return formatText("%08lx%06d%06ld%-13s%-41s", static_cast<std::uint32_t>(row.sendNumber()), row.type(),
                          row.destLength(), file, row.comment().substr(0, kPlainCommentLength));
    }
    return formatText("%s|%d|%06ld|%s|%s%s", row.guid(), row.type(), row.destLength(), file,
                      row.comment().substr(0, kAuthenticatedCommentLength),
                      row.type() == contracts::kReadReceiptsType ? "&" : "");
}

}  // namespace

OutgoingQueue::OutgoingQueue(core::DTable& ready, account::ProtTable& journal)
    : table_(ready), row_(ready), journal_(journal)
{
    account::settleMoves();
}

OutgoingQueue::~OutgoingQueue()
{
    table_.unlockAllRecords();
}

std::string OutgoingQueue::next(LineForm form)
{
    // Going on from the last row keeps a long queue from being read again for each document. The walk from the top
    // then finds the rows that were busy, or not yet signed, when it passed them.
    isOutstanding_ =
        (lastHandedOut_ && findReady(table_.goToPos(*lastHandedOut_), form)) || findReady(table_.getFirst(), form);
    if (!isOutstanding_)
        return {};
    lastHandedOut_ = table_.getPos();
    return lineOf(row_, form);
}

bool OutgoingQueue::findReady(bool onRow, LineForm form)
{
    for (; onRow; onRow = table_.getNext()) {
        if (row_.status() != QueueStatus::Ready || !table_.lockRecord())
            continue;
        if (take(form))
            return true;
        table_.unlockRecord();
    }
    return false;
}

bool OutgoingQueue::take(LineForm form)
{
    // Until the lock was had, another workstation could change the row or take it back.
    // A document that a move has not finished with waits for it.
    if (!table_.goToPos(table_.getPos()) || row_.status() != QueueStatus::Ready ||
        account::isMoving(account::QueueBase::Outgoing, {}, row_.source()))
        return false;

    const auto path = platform::joinPlainName(account::getSendPath(), row_.dest());
    if (path && platform::File::open(*path))
        return true;
    if (row_.type() == contracts::kReadReceiptsType) {
        discardOutgoing(table_);
        return false;
    }
    // The authenticated transport tells the user that the file is missing.
    return path && form == LineForm::Authenticated;
}

QueueResult OutgoingQueue::markSent(std::string_view bankId)
{
    if (bankId.size() != contracts::kBankIdLength || !isOutstanding_ || !table_.goToPos(*lastHandedOut_))
        return QueueResult::Refused;

    row_.setStatus(QueueStatus::Sent);
    row_.setBankId(core::strUpper(bankId));
    account::makeCodeLine(table_, account::Stage::Sent);
    if (!table_.updateRecord(false))
        return QueueResult::Refused;

    isOutstanding_ = false;
    journal_.writeProtocol({account::JournalKind::Sent, row_.type(), row_.source(), row_.bankId()});
    table_.unlockRecord();
    if (row_.type() == contracts::kReadReceiptsType)
        discardOutgoing(table_);
    return QueueResult::Done;
}

bool OutgoingQueue::setParent(std::string_view source, std::string_view parentId)
{
    bool found = table_.getFirst();
    while (found && row_.source() != source)
        found = table_.getNext();
    if (!found)
        return false;

    row_.setBankId(parentId);
    const bool updated = table_.updateRecord();

    // A table holds one lock at a time, so the update has let go of the row that is out.
    if (isOutstanding_)
        isOutstanding_ = table_.goToPos(*lastHandedOut_) && table_.lockRecord();
    return updated;
}

void discardOutgoing(core::DTable& table)
{
    const QueueRow row(table);
    const std::array files{row.source(), row.dest()};
    if (!table.deleteRecord())
        return;
    for (const std::string& name : files) {
        if (const auto path = platform::joinPlainName(account::getSendPath(), name))
            platform::removeFile(*path);
    }
}

}  // namespace linkdesk
