#include "account/queue_bases.h"

#include "account/auxiliary_bases.h"
#include "account/packing.h"
#include "account/query_table.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/tables/database/database.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"

namespace account {
namespace {

constexpr std::array<std::string_view, 8> kFileNames{
    "quar1out.dbf", "quar1in.dbf",  "arch1out.dbf", "arch1_in.dbf",
    "quar1pif.dbf", "sean1out.dbf", "sean1in.dbf",  "uncr1on.dbf",
};

struct Queues {
    std::array<std::unique_ptr<QueryTable>, kFileNames.size()> tables;
    QueueBase current = QueueBase::None;
    int nextId = 0;  // one for all bases; 0 until the first new row
};

Queues& queues()
{
    // Never destroyed: at exit the database, with which the tables are registered, may be gone first.
    static auto* const instance = new Queues;
    return *instance;
}

/// Null for a number that is no base.
std::unique_ptr<QueryTable>* placeOf(QueueBase base)
{
    return getQName(base).empty() ? nullptr : &queues().tables[static_cast<std::size_t>(base)];
}

int takeId(const QueryTable& table)
{
    if (queues().nextId == 0)
        queues().nextId = table.highestId() + 1;
    return queues().nextId++;
}

/// The row that names `formerName`, or a new one, comes to name `name` and starts its road again.
bool writeRow(QueryTable& table, std::string_view formerName, std::string_view name, std::int64_t size, int type,
              std::string_view comment, MovedStatus status)
{
    const bool exists = table.findSource(formerName);
    if (!exists && table.status() != core::TableStatus::KeyNotFound)
        return false;

    const QueueRow row = table.row();
    if (!exists) {
        // Should the insertion fail, the buffer must not pass for the row on which the search ended.
        table.setPos(core::kNoPosition);
        row.clear();
        row.setId(takeId(table));
        row.setSource(name);
    } else if (platform::foldedName(row.source()) != platform::foldedName(name)) {
        row.renameSource(name);
    }
    const QueueStatus kept = row.status();
    const bool keepsStatus = exists && status == MovedStatus::KeptUnlessSigned && row.dest().empty();
    row.setType(type);
    row.restart();
    if (keepsStatus)
        row.setStatus(kept);
    row.setText(column::kSendNumber, {});
    row.setSourceLength(size);
    row.setComment(comment);
    makeCodeLine(table, exists ? Stage::Changed : Stage::Created);
    return exists ? table.updateRecord() : table.insertRecord();
}

std::optional<FormerRow> writeTask(std::string_view formerPath, std::string_view path, int type,
                                   std::string_view comment, QueueBase base, MovedStatus status, FormerFile formerFile)
{
    const std::string formerName = core::getFileName(formerPath);
    const std::string name = core::getFileName(path);
    if (name.empty() || name.size() > kLongestQueuedName)
        return std::nullopt;
    const auto file = platform::fileInfo(path);

    // The lock spans the search, or two workstations could each add a row for one file.
    QueryTable* table = openBase(base);
    if (!table || !table->lockForAppending())
        return std::nullopt;
    FormerRow former;
    former.existed = table->findSource(formerName);
    if (former.existed)
        former.dest = table->row().dest();
    // Another workstation moved or deleted the row since the text was read, or a second view saved it under a new
    // name: a new row would queue the document twice.
    if (!former.existed && formerFile == FormerFile::Queued) {
        const core::TableStatus outcome =
            table->status() == core::TableStatus::Ok ? core::TableStatus::KeyNotFound : table->status();
        table->unlockWrite();
        table->setStatus(outcome);
        return std::nullopt;
    }
    const bool written = writeRow(*table, formerName, name, file ? file->size : 0, type, comment, status);
    const core::TableStatus outcome = table->status();
    table->unlockWrite();
    table->setStatus(outcome);
    return written ? std::optional(former) : std::nullopt;
}

}  // namespace

std::string_view getQName(QueueBase base)
{
    const auto number = static_cast<std::size_t>(base);
    return number < kFileNames.size() ? kFileNames[number] : std::string_view();
}

void initAllBase()
{
    core::openDBSession();
    queues() = {};
}

QueryTable* openBase(QueueBase base)
{
    std::unique_ptr<QueryTable>* place = placeOf(base);
    if (!place)
        return nullptr;
    if (*place)
        return (*place)->resumeOpen() ? place->get() : nullptr;

    auto table = std::make_unique<QueryTable>(base);
    if (table->isOpened())
        *place = std::move(table);
    return place->get();
}

void closeBase(QueueBase base)
{
    if (const auto* place = placeOf(base); place && *place)
        (*place)->close();
}

void closeAllBase()
{
    queues() = {};
    closeArchBase();
    closeRiBase();
    packMarkedBases();
}

void setCurQuery(QueueBase base)
{
    queues().current = base;
}

QueueBase getCurQuery()
{
    return queues().current;
}

std::shared_ptr<QueryTable> openArch(QueueBase base, std::string_view folder)
{
    if (folder.empty())
        return {std::shared_ptr<QueryTable>(), openBase(base)};
    auto table = std::make_shared<QueryTable>(getQName(base), folder);
    return table->isOpened() ? table : nullptr;
}

bool reopenArch(QueryTable& table, std::string_view folder, QueueBase base)
{
    return table.reopen(getQName(base), folder, core::OpenFlags::Usual);
}

bool appendTask(std::string_view path, int type, std::string_view comment, QueueBase base)
{
    return writeTask(path, path, type, comment, base, MovedStatus::Restarted, FormerFile::MaybeUnqueued).has_value();
}

std::optional<FormerRow> moveTask(std::string_view formerPath, std::string_view path, int type,
                                  std::string_view comment, QueueBase base, MovedStatus status, FormerFile formerFile)
{
    return writeTask(formerPath, path, type, comment, base, status, formerFile);
}

bool deleteTask(QueueBase base)
{
    QueryTable* table = openBase(base);
    return table && table->deleteRecord();
}

}  // namespace account
