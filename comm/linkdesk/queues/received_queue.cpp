/*
 * Files each received document as a row of the incoming or auxiliary queue, and recognises one
 * that comes again. Two memories serve for this: the ledger, keyed by a hash of identity and
 * content, and an index of the queue rows, read on first need and extended with each new row.
 * open() has to come first, as append() refuses without a ledger. From append() a line is parsed,
 * filled into a row and passed to store(), which either inserts it or treats it as a repeat.
 */
#include "comm/linkdesk/queues/received_queue.h"

#include "account/journal/journal.h"
#include "account/leftovers.h"
#include "account/query_table.h"
#include "account/user.h"
#include "comm/linkdesk/queues/received_line.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/stable_hash.h"

#include <algorithm>

namespace linkdesk {
namespace {

using account::QueueRow;
using contracts::QueueResult;

void fill(const QueueRow& row, const ReceivedFile& file)
{
    row.clear();
    row.setId(1);
    row.setSendNumber(0);
    row.setSource(file.name);
    row.setSourceLength(file.length);
    row.setGuid(file.guid);
    row.setBankId(file.bankId);
    row.setType(file.type);
    row.setComment(file.comment);
    row.setText(account::column::kStatus, file.status);
    row.setDest(file.dest);
    row.setDestLength(file.destLength);
    account::makeCodeLine(row.table(), account::Stage::Created);
    account::makeReadFlag(row.table(), "1");
}

/// What the bank knows the document by. Several documents may share it; empty when there is nothing to go by.
std::string identityOf(const QueueRow& row, LineForm form)
{
    // Type 7 with bank id 12AB gives "7 ID 12AB". The words ID and GUID keep the two forms apart
    // in the one index that holds both.
    if (form == LineForm::Plain)
        return formatText("%d ID %s", row.type(), row.bankId());
    const std::string guid = row.guid();
    return guid.empty() || guid == contracts::kNoValue ? std::string() : formatText("%d GUID %s", row.type(), guid);
}

std::optional<std::string> contentOf(std::string_view name)
{
    const auto path = platform::joinPlainName(account::getRecievePath(), name);
    return path ? platform::readFile(*path) : std::nullopt;
}

bool haveSameContent(std::string_view first, std::string_view second)
{
    const auto content = contentOf(first);
    // A first file that cannot be read equals nothing, so two missing files do not pass for
    // copies.
    return content && content == contentOf(second);
}

std::optional<AnswerLedger::Key> keyOf(const std::string& identity, std::string_view name)
{
    const auto content = identity.empty() ? std::nullopt : contentOf(name);
    // The key covers the content too, so documents that share an identity still get keys of their
    // own.
    return content ? std::optional(platform::stableHash(identity + '\n' + *content)) : std::nullopt;
}

}  // namespace

bool ReceivedQueue::open()
{
    ledger_ = AnswerLedger::open(std::bind_front(&ReceivedQueue::wasQueued, this));
    if (!ledger_)
        return false;
    dropUnqueued();
    return true;
}

void ReceivedQueue::dropUnqueued()
{
    // The ledger has settled its lines in doubt by the files that are there, so none names these any more.
    const std::string& folder = account::getRecievePath();
    const std::string mask = std::string(account::kUnqueuedAnswerNote) + '*';
    for (const platform::FileInfo& note : platform::listFolder(folder, mask)) {
        const std::string name = note.name.substr(account::kUnqueuedAnswerNote.size());
        if (platform::exists(folder + name)) {
            // Unless all queues could be read, a file without a known row may still have one, so
            // files and notes are left for a later open.
            if (!learnQueues())
                return;
            // If the file cannot be removed, its note stays too, and the next open tries again.
            if (!queuedNames_.contains(platform::foldedName(name)) && !platform::removeFile(folder + name))
                continue;
        }
        platform::removeFile(folder + note.name);
    }
}

bool ReceivedQueue::wasQueued(AnswerLedger::Key key, const std::string& name)
{
    // A file leaves the receive folder only with its row.
    const std::string& folder = account::getRecievePath();
    // A missing file proves something only while the folder itself is there; an unreachable folder
    // would make every file look queued.
    if (platform::isFolder(folder) && !platform::exists(folder + name))
        return true;
    // The key is worked out afresh from the row's identity and the file's present content, so a
    // row that merely has the same name does not count.
    return learnQueues() && std::ranges::any_of(copies_, [&](const auto& copy) {
               return copy.second.name == name && keyOf(copy.first, name) == key;
           });
}

QueueResult ReceivedQueue::append(std::string_view line, LineForm form)
{
    const auto file = parseReceivedLine(line, form);
    if (!file || !ledger_ || !learnQueues())
        return QueueResult::Refused;

    const bool isAuxiliary = file->type == contracts::kAuxiliaryType;
    const QueueRow row(isAuxiliary ? auxiliary_ : incoming_);
    fill(row, *file);
    const auto name = store(row, form);
    if (!name)
        return QueueResult::Refused;
    // A repeat counts as well, under the name of its earlier copy. A repeat known only to the
    // ledger has an empty name and leaves the place to the next answer.
    if (!isAuxiliary && firstAnswer_.empty())
        firstAnswer_ = *name;
    return QueueResult::Done;
}

std::optional<std::string> ReceivedQueue::store(const QueueRow& row, LineForm form)
{
    const auto key = keyOf(identityOf(row, form), row.source());
    const bool isInLedger = key && ledger_->recognise(*key);
    if (const Copy* earlier = findCopy(row, form); earlier || isInLedger) {
        // A repeat may have come under a name that a row already uses; that row still needs the
        // file, so only a file that no row names is removed.
        if (!queuedNames_.contains(platform::foldedName(row.source())))
            platform::removeFile(account::getRecievePath() + row.source());
        return earlier ? earlier->name : std::string();
    }

    const auto insert = [&] { return row.table().insertRecord(); };
    // Without an identity or a readable file there is no key, and the row goes in without a ledger
    // entry.
    if (!(key ? ledger_->enter(*key, row.source(), insert) : insert()))
        return std::nullopt;
    // Learnt only after the insert has succeeded, so that a repeat in the same session is found
    // and a failed row is not taken for a copy.
    learn(row);
    journal_.writeProtocol({account::JournalKind::Received, row.type(), row.source(), row.bankId()});
    return row.source();
}

const ReceivedQueue::Copy* ReceivedQueue::findCopy(const QueueRow& row, LineForm form) const
{
    const std::string name = row.source();
    for (auto [each, end] = copies_.equal_range(identityOf(row, form)); each != end; ++each) {
        const Copy& copy = each->second;
        // Under the same name both contents would be one file, so comparing them tells nothing and
        // the length decides. With a row A.1 of length 500, a plain line for A.1 with 600 is a new
        // document, while an authenticated one is a repeat. A line for A.2 needs length 500 and
        // equal bytes.
        const bool isSameFile = platform::foldedName(copy.name) == platform::foldedName(name);
        const bool isSameLength = copy.length == row.sourceLength();
        if (isSameFile ? isSameLength || form == LineForm::Authenticated
                       : isSameLength && haveSameContent(copy.name, name))
            return &copy;
    }
    return nullptr;
}

bool ReceivedQueue::learnQueues()
{
    if (!knowsQueues_) {
        // The archive comes last, so that a row which another workstation is moving there is met at least once.
        account::QueryTable archive(account::QueueBase::IncomingArchive);
        // After a failure the flag stays false and the next call reads everything again; rows
        // learnt twice do no harm, as the first match decides.
        knowsQueues_ = learnRows(incoming_) && learnRows(auxiliary_) && learnRows(archive);
    }
    return knowsQueues_;
}

bool ReceivedQueue::learnRows(core::DTable& table)
{
    for (bool found = table.getFirst(); found; found = table.getNext())
        learn(QueueRow(table));
    // The walk also ends when a read fails, and an index with gaps would let repeats in as new
    // documents.
    return table.status() == core::TableStatus::EndOfTable;
}

void ReceivedQueue::learn(const QueueRow& row)
{
    queuedNames_.insert(platform::foldedName(row.source()));
    // A row does not tell which form it came in, so it is indexed under both and found whichever
    // form the repeat uses.
    for (const LineForm form : {LineForm::Plain, LineForm::Authenticated}) {
        if (std::string identity = identityOf(row, form); !identity.empty())
            copies_.emplace(std::move(identity), Copy{row.source(), row.sourceLength()});
    }
}

}  // namespace linkdesk
