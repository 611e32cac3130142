/*
 * Finds the documents that carry the same bank identifier as a given row but went in the opposite
 * direction, then opens the one found or offers a choice. showParent reads the identifier,
 * getParentDocList takes the working queue and then the archives through one Search, and
 * showSingleDocList checks and displays a result. When the search starts from the incoming queue,
 * the archives are left out.
 */
#include "documents/lists/related_documents.h"

#include "account/query_table.h"
#include "account/user.h"
#include "documents/lists/archives.h"
#include "documents/lists/document_files.h"
#include "documents/lists/related_window.h"
#include "view/messages.h"
#include "view/session.h"

namespace docdesk {
namespace {

using account::QueueBase;

struct Search {
    std::string_view bankId;
    QueueBase asking;
    std::vector<RelatedDocument> found;

    [[nodiscard]] bool wantsAnswers() const { return !isReadFromDest(asking); }

    void through(core::DTable* table, QueueBase base, const std::string& folder)
    {
        // A table that does not open costs a message, not the search: the caller goes on with the
        // next one.
        if (!table)
            return wxf::errMsg(wxf::ErrorText::OpenQueue);

        const account::QueueRow row(*table);
        for (bool more = table->getFirst(); more; more = table->getNext()) {
            if (row.bankId() != bankId)
                continue;
            found.push_back({base, {row.type(), wantsAnswers() ? row.dest() : row.source(), folder, row.comment()}});
            // Asked from an incoming base, the search stops at the first match in each table; from
            // an outgoing one it collects every answer.
            if (asking == QueueBase::Incoming || asking == QueueBase::IncomingArchive)
                return;
        }
    }
};

void showSingleDocList(const RelatedDocument& related, core::DTable& askingTable)
{
    const DocumentToView& document = related.document;
    if (!checkViewable(document.type))
        return;
    if (document.fileName.empty()) {
        return wxf::wxfErrorMessage(related.base == QueueBase::Incoming ? "Документ не расшифрован"_dos
                                                                        : "Нет ссылки на документ"_dos);
    }
    if (!existingFile(document.folder, document.fileName))
        return wxf::wxfErrorMessage("Документ не найден"_dos);

    const QueueBase shown = account::getCurQuery();
    account::setCurQuery(related.base);
    wxf::disableChange();
    // The table still stands on the asking row, so a comment written back would go to the wrong
    // document.
    viewDocument(document, askingTable, WriteBack::Never);
    wxf::enableChange();
    account::setCurQuery(shown);
}

}  // namespace

std::vector<RelatedDocument> getParentDocList(std::string_view bankId, QueueBase asking)
{
    Search search{bankId, asking};
    const bool answers = search.wantsAnswers();

    const QueueBase queue = answers ? QueueBase::Incoming : QueueBase::Outgoing;
    search.through(account::openBase(queue), queue, answers ? account::getRecievePath() : account::getSendPath());
    account::closeBase(queue);

    if (asking != QueueBase::Incoming) {
        const QueueBase base = answers ? QueueBase::IncomingArchive : QueueBase::OutgoingArchive;
        // The temporary that open returns lives until the call to through ends, which keeps the
        // table valid for the whole scan.
        for (const Archive& archive : allArchives())
            search.through(archive.open(base).get(), base, archive.folder(base));
    }
    return std::move(search.found);
}

void showParent(core::DTable& table, QueueBase asking)
{
    const std::string bankId = account::QueueRow(table).bankId();
    // An empty identifier would match each row that has none.
    if (bankId.empty())
        return wxf::wxfErrorMessage("Документ не найден"_dos);

    const std::vector<RelatedDocument> related = getParentDocList(bankId, asking);
    if (related.empty())
        return wxf::wxfErrorMessage("Документ(ы) не найден(ы)"_dos);
    if (related.size() == 1)
        return showSingleDocList(related.front(), table);

    // The window refers to this vector, which lives until exec returns.
    TDocListForm(related, [&](const RelatedDocument& chosen) { showSingleDocList(chosen, table); }).exec();
}

}  // namespace docdesk
