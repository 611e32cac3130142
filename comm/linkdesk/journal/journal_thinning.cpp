/*
 * Thins the journal by reading the records that stay into memory and then writing them back. In
 * share mode they go over the rows of the open table; otherwise they go to a draft file that is
 * renamed over the journal. Nothing is changed until the whole journal has been read without an
 * error.
 */
#include "comm/linkdesk/journal/journal_thinning.h"

#include "account/journal/journal.h"
#include "account/user.h"
#include "kernel/data/io/share.h"
#include "kernel/data/tables/markers/marked_positions.h"
#include "platform/os/file_system.h"
#include "view/messages.h"

#include <algorithm>

namespace linkdesk {
namespace {

using account::ProtTable;
using Records = std::vector<account::JournalRecord>;

constexpr std::string_view kDraftFile = "protocol.tmp";

bool fail(wxf::ErrorText text)
{
    wxf::errMsg(text);
    return false;
}

std::optional<Records> survivorsOf(ProtTable& journal, const core::MarkedPositions& marked)
{
    Records records;
    bool isInRun = false;
    for (bool found = journal.getFirst(); found; found = journal.getNext()) {
        // The first record stays even when marked, since `records` is still empty then. With 1, 2,
        // 3 and 5 marked out of six, the result is 1, Deleted, 4, Deleted, 6.
        const bool goes = !records.empty() && marked.contains(journal.getPos());
        if (!goes)
            records.push_back(journal.record());
        else if (!isInRun)
            records.push_back({.kind = account::JournalKind::Deleted});
        isInRun = goes;
    }
    // The loop also stops on a read error, and the records not reached would then be lost in the
    // rewriting.
    return journal.status() == core::TableStatus::EndOfTable ? std::optional(std::move(records)) : std::nullopt;
}

/// Other workstations may have the file open, so it cannot be replaced.
bool rewriteInPlace(ProtTable& journal, const Records& records)
{
    journal.beginBatch();
    bool written = journal.getFirst();
    // Starts at 1 because the first record never changes. In the example above rows 2 to 5 are
    // rewritten and row 6 is deleted.
    for (std::size_t index = 1; written && journal.getNext(); ++index)
        written = index < records.size() ? journal.rewriteProtocol(records[index]) : journal.deleteRecord();
    // endBatch comes first so that the batch is closed even after a failed write.
    return (journal.endBatch() && written) || fail(wxf::ErrorText::WriteDisk);
}

bool writeDraft(const Records& records)
{
    ProtTable draft(kDraftFile);
    draft.beginBatch();
    // wasCreated refuses a draft that was already there, whose old records would otherwise end up
    // in the journal.
    return draft.isOpened() && draft.wasCreated() &&
           std::ranges::all_of(records, [&](const auto& record) { return draft.writeProtocol(record); }) &&
           draft.endBatch();
}

bool replace(ProtTable& journal, const Records& records)
{
    const std::string draft = account::getUserPath() + std::string(kDraftFile);
    platform::removeFile(draft);
    if (!writeDraft(records)) {
        platform::removeFile(draft);
        wxf::wxfErrorMessage("Ошибка создания временного файла"_dos);
        return false;
    }

    // The file must be closed before another takes its name.
    journal.close();
    const bool replaced = platform::renameFile(draft, journal.getFullFileName());
    if (!replaced)
        platform::removeFile(draft);
    // resumeOpen comes first, so that the caller gets an open journal back even when the renaming
    // failed.
    return (journal.resumeOpen() && replaced) || fail(wxf::ErrorText::FileBusy);
}

}  // namespace

bool thinJournal(ProtTable& journal, const core::MarkedPositions& marked)
{
    const auto records = survivorsOf(journal, marked);
    if (!records)
        return fail(wxf::ErrorText::ReadData);
    return core::getShareMode() ? rewriteInPlace(journal, *records) : replace(journal, *records);
}

}  // namespace linkdesk
