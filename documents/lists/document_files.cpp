/*
 * Finds the file that belongs to a queue row and takes care of file and row when they are removed.
 * Paths are built by joinPlainName, and a name it refuses is treated like a missing file.
 */
#include "documents/lists/document_files.h"

#include "contracts/letter_updates.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/tables/table.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "view/document_hooks.h"

namespace docdesk {

std::optional<std::string> existingFile(std::string_view folder, std::string_view name)
{
    auto path = platform::joinPlainName(folder, name);
    return path && platform::isFile(*path) ? path : std::nullopt;
}

std::optional<std::string> readableFile(const account::QueueRow& row, std::string_view folder, account::QueueBase base)
{
    return existingFile(folder, isReadFromDest(base) ? row.dest() : row.source());
}

void settleDocument(const account::QueueRow& row, std::string_view folder, account::QueueBase base)
{
    const auto path = readableFile(row, folder, base);
    if (!path)
        return;
    // A library without this function yields null, and then there is nothing to settle.
    if (auto* settle =
            core::getFunction(wxf::servingLibrary(row.type(), isReadFromDest(base)), contracts::kSettleDocument))
        settle(*path);
}

void removeDocumentFile(std::string_view folder, std::string_view name)
{
    if (const auto path = platform::joinPlainName(folder, name))
        platform::removeFile(*path);
}

bool deleteRow(core::DTable& table, account::QueueBase base)
{
    // Both the call and the table's return code must report success; otherwise nothing is packed
    // and the caller can still read the status.
    if (!table.deleteRecord() || !table.retcode())
        return false;
    account::packQuery(base);
    return true;
}

}  // namespace docdesk
