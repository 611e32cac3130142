/*
 * Puts documents into the outgoing queue and takes them out again if the batch dies uncommitted.
 * add() notes the path of each queued document before any later step can throw, and the destructor
 * hands every noted path to withdraw(). commit() empties the list, which leaves the destructor
 * nothing to undo.
 */
#include "modules/intakedesk/queue_batch.h"

#include "account/document_types.h"
#include "account/query_table.h"
#include "account/queued_document.h"
#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "modules/intakedesk/import_error.h"
#include "platform/os/file_system.h"

namespace intakedesk {
namespace {

using account::QueueStatus;

constexpr account::QueueBase kBase = account::QueueBase::Outgoing;

ImportError writeFailure(const std::string& drawn, Destination destination)
{
    // The message names the file that could not be written, when a name was had.
    return {formatText(destination == Destination::ImportList ? "Ошибка импорта в файл %s"_dos
                                                              : "Ошибка создания файла %s"_dos,
                       drawn.empty() ? account::getSendPath() : drawn)};
}

// Works on whichever row is current, so it has to follow queueDocument() directly, before anything
// moves the table.
bool holdCurrentRow()
{
    account::QueryTable& queue = *account::openBase(kBase);
    queue.row().setStatus(QueueStatus::Imported);
    return queue.updateRecord();
}

}  // namespace

QueueBatch::~QueueBatch()
{
    for (const std::string& path : paths_)
        withdraw(path);
}

void QueueBatch::add(const core::SimpleTask& document, std::string_view comment, Destination destination)
{
    const auto queued = account::queueDocument({}, document, type_, comment);
    if (queued)
        paths_.push_back(*queued);
    else if (queued.failure() == account::QueueFailure::NotWritten)
        throw writeFailure(*queued, destination);
    // A row that could not be marked throws too, but its path is already in paths_, so the
    // destructor still withdraws it.
    if (!queued || (destination == Destination::ImportList && !holdCurrentRow()))
        throw ImportError{"Ошибка постановки запроса в очередь"_dos};
}

void QueueBatch::withdraw(const std::string& path) const
{
    account::QueryTable* queue = account::openBase(kBase);
    if (queue && queue->findSource(core::getFileName(path))) {
        // Someone at another workstation may have signed it already.
        const QueueStatus status = queue->row().status();
        // Any other status means the document has moved on, so row and file both stay. A failed
        // deletion also keeps the file, or the row would name a missing one.
        if ((status != QueueStatus::Imported && status != account::getStatusByType(type_)) || !queue->deleteRecord())
            return;
        account::packQuery(kBase);
    } else if (queue && queue->status() != core::TableStatus::KeyNotFound) {
        // The lookup itself failed, so a row may still point at the file.
        return;
    }
    platform::removeFile(path);
}

}  // namespace intakedesk
