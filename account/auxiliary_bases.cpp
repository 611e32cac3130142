/*
 * Opens and fills the small dBASE tables that stand beside the document queues. The receipts and
 * the archive register are opened on first demand, held in one process-wide KeptTables and handed
 * out as raw pointers, which dangle once the matching close function has run. The filters and the
 * correspondents belong to the caller instead. Marking a queue row as read goes through
 * makeReadFlag, which may first store a receipt by way of keepReceipt and openRiBase. A failed
 * first opening keeps nothing, so the next call tries again.
 */
#include "account/auxiliary_bases.h"

#include "account/queue_bases.h"
#include "account/queue_layouts.h"
#include "account/queue_row.h"
#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/tables/memory/memory_table.h"
#include "platform/os/file_system.h"

namespace account {
namespace {

constexpr std::string_view kSendColumn = "SEND";
// Also the length to which findReceipt cuts an identifier before comparing, since the table holds
// no more of it than this.
constexpr std::size_t kReceiptIdWidth = 8;

constexpr Column kReceiptColumns[] = {
    {column::kBankId, kReceiptIdWidth},
    {column::kType, 5},
    {column::kStatus, 5},
    {kSendColumn, 5},
    {column::kDate, 10},
    {column::kTime, 10},
    {column::kGuid, 40},
};
constexpr Column kArchiveColumns[] = {{"NUM", 5}, {"NAME", 64}, {"PATH", 80}};
constexpr Column kFilterColumns[] = {{"NUM", 5}, {"NAME", 64}, {"FILTER", 80}};
constexpr Column kCorrespondentColumns[] = {{"LOGIN", 81}, {"NAME", 40}};

constexpr int kFirstMemoryField = 10000;
constexpr int kMemoryTailSize = 512;

struct KeptTables {
    std::unique_ptr<RIBase> receipts;
    std::unique_ptr<ArchBase> archives;
};

KeptTables& kept()
{
    // Never destroyed: at exit the database, with which the tables are registered, may be gone first.
    static auto* const instance = new KeptTables;
    return *instance;
}

// Null without a user path, or when the file neither opens nor can be created. The failed table is
// destroyed here, so callers get an opened table or nothing.
std::unique_ptr<ExtDBFTable> openUserTable(std::string_view name, std::span<const Column> columns,
                                           std::string_view fileName)
{
    if (getUserPath().empty())
        return nullptr;
    auto table = std::make_unique<ExtDBFTable>(name, columns, fileName, getUserPath());
    return table->isOpened() ? std::move(table) : nullptr;
}

// Serves both lists that begin with a row 0: the last column is PATH for archives and FILTER for
// filters, and takes kNoPath in that row. A table that already has records is left as it is. If
// row 0 cannot be inserted, the table is closed again and the result is null.
std::unique_ptr<ExtDBFTable> openList(std::string_view name, std::span<const Column> columns, std::string_view fileName)
{
    auto list = openUserTable(name, columns, fileName);
    if (!list || list->getRecNum() > 0)
        return list;
    list->field("NUM") = 0;
    list->field("NAME") = "Рабочий архив"_dos;
    list->field(columns.back().name) = kNoPath;
    return list->insertRecord() ? std::move(list) : nullptr;
}

/// Null unless the table is open, or opens again.
ExtDBFTable* resumed(const std::unique_ptr<ExtDBFTable>& table)
{
    return table && table->resumeOpen() ? table.get() : nullptr;
}

/// Files that came in the plain form have no GUID, only the bank's identifier.
bool findReceipt(RIBase& receipts, std::string_view guid, std::string_view bankId)
{
    const QueueRow receipt(receipts);
    // On success the table is left standing on the receipt found, and keepReceipt relies on that
    // when it calls updateRecord.
    for (bool found = receipts.getFirst(); found; found = receipts.getNext()) {
        // A GUID decides alone. An empty one is compared only with receipts that have none either,
        // and then by the cut identifier: "1234567890" matches a stored "12345678".
        if (receipt.guid() == guid && (!guid.empty() || receipt.bankId() == bankId.substr(0, kReceiptIdWidth)))
            return true;
    }
    return false;
}

bool keepReceipt(const QueueRow& document, std::string_view flag)
{
    RIBase* receipts = openRiBase();
    if (!receipts)
        return false;

    // Only the part before the first space counts. Without a space, find gives npos and substr
    // takes the whole text.
    const std::string guid = document.guid().substr(0, document.guid().find(' '));
    const bool exists = findReceipt(*receipts, guid, document.bankId());
    const QueueRow receipt(*receipts);
    // Only a new receipt gets its identifier, type and GUID. One that was found keeps them and has
    // just its status, SEND, date and time renewed.
    if (!exists) {
        receipt.setBankId(document.bankId());
        receipt.setType(document.type());
        receipt.setGuid(guid);
    }
    receipt.setText(column::kStatus, flag);
    receipt.setText(kSendColumn, "0");
    receipt.setDate(document.date());
    receipt.setTime(document.time());
    return exists ? receipts->updateRecord() : receipts->insertRecord();
}

}  // namespace

// Changes the fields of the row only; storing the record is left to the caller. False means that a
// receipt was needed but could not be kept, and the read flag is then not set.
bool makeReadFlag(core::DTable& table, std::string_view flag)
{
    const QueueRow row(table);
    // Date and time must be set first, because keepReceipt copies them from this row into the
    // receipt.
    row.setDate(core::OdbDate()._dtos());
    row.setTime(core::OdbTime()._ttos());
    const bool isOwn = row.guid().starts_with('{');
    // keepReceipt stands last, so it runs only for an unread row whose GUID does not begin with a
    // brace, and only for a flag that does not begin with 1.
    if (!isOwn && row.isUnread() && !flag.starts_with('1') && !keepReceipt(row, flag))
        return false;
    row.setReadFlag(flag);
    return true;
}

std::string_view getRiInfoFile()
{
    return "readinfo.dbf";
}

RIBase* openRiBase()
{
    if (!kept().receipts)
        kept().receipts = openUserTable("_RIBASE_", kReceiptColumns, getRiInfoFile());
    return resumed(kept().receipts);
}

RIBase* getRIBase()
{
    return kept().receipts.get();
}

void closeRiBase()
{
    kept().receipts.reset();
}

std::string_view getArchFile()
{
    return "archlist.dbf";
}

ArchBase* openArchBase()
{
    if (!kept().archives)
        kept().archives = openList("__ARCH__", kArchiveColumns, getArchFile());
    return resumed(kept().archives);
}

std::vector<std::string> archiveFoldersOf(std::string_view userFolder)
{
    bool whole = true;
    return archiveFoldersOf(userFolder, whole);
}

std::vector<std::string> archiveFoldersOf(std::string_view userFolder, bool& whole)
{
    std::vector<std::string> folders;
    whole = true;
    // The table's constructor would create a missing file, so its existence is asked first.
    // `whole` stays true on this return.
    if (!platform::isFile(core::checkPath(userFolder) + std::string(getArchFile())))
        return folders;
    // A separate table, not the kept one, because the folder is the caller's choice. It closes on
    // return.
    ArchBase archives("__ARCH__", kArchiveColumns, getArchFile(), core::checkPath(userFolder));
    const QueueRow record(archives);
    for (bool found = archives.isOpened() && archives.getFirst(); found; found = archives.getNext()) {
        const std::string path = record.text("PATH");
        // Number 0 is the working archive. The asterisk test also drops kNoPath in other rows.
        if (record.number("NUM") != 0 && !path.empty() && !path.starts_with('*'))
            folders.push_back(remakePath(core::checkPath(path)));
    }
    // The loop ends on a failed read as well as at the end, and only the status tells them apart.
    // The folders found so far are returned either way.
    whole = archives.isOpened() && archives.status() == core::TableStatus::EndOfTable;
    return folders;
}

ArchBase* getArchBase()
{
    return kept().archives.get();
}

void closeArchBase()
{
    kept().archives.reset();
}

std::unique_ptr<FilterBase> openFilterBase(std::string_view fileName)
{
    return openList("__FLTU__", kFilterColumns, fileName);
}

std::unique_ptr<PostUserTable> createPostBase()
{
    return std::make_unique<PostUserTable>("POST.DAT", kCorrespondentColumns, "post.dat", getUserPath());
}

std::unique_ptr<core::DTable> createMBase()
{
    auto table = std::make_unique<core::MemoryTable>();
    int number = kFirstMemoryField;
    // Fields are numbered in the order of queueColumns(): 10000, 10001 and so on.
    for (const auto& [name, width] : queueColumns()) {
        core::DFieldDef definition = table->makeDef(name, core::FT_BLOCK, width);
        definition.number = number++;
        table->newField(definition, true);
    }
    return table->createStruct("__MyDocS__", core::OpenFlags::ReadWrite, kMemoryTailSize) ? std::move(table) : nullptr;
}

}  // namespace account
