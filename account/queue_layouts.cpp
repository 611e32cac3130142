/*
 * Keeps the record layouts of the queue files and turns a file of an older layout into the newest
 * one. The fifth character of the name tells the layout, so provide steps back through the names,
 * converts the older file first and then copies its rows into a draft that is renamed at the end.
 * copyRows does the copying by field name, and a layout's own function fills what the older rows
 * lack.
 */
#include "account/queue_layouts.h"

#include "account/guid.h"
#include "account/queue_row.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"

#include <random>

namespace account {
namespace {

using namespace column;

constexpr Column kColumns[] = {
    {kId, 10},      {kBankId, 10},       {kSendNumber, 10}, {kType, 5},        {kStatus, 5},
    {kCode, 10},    {kSourceLength, 10}, {kSource, 12},     {kDestLength, 10}, {kDest, 12},
    {kComment, 80}, {kGuid, 40},         {kDate, 40},       {kTime, 40},       {kRead, 5},
};

// GUID must stay last: the oldest layout is this list without its last column.
constexpr Column kNarrowColumns[] = {
    {kId, 5},      {kBankId, 8},      {kSendNumber, 10}, {kType, 5},     {kStatus, 5}, {kCode, 10}, {kSourceLength, 10},
    {kSource, 12}, {kDestLength, 10}, {kDest, 12},       {kComment, 80}, {kGuid, 40},
};

// "0" makes isUnread false, so rows from files that had no READ count as read.
void giveReadFlag(const QueueRow& row)
{
    row.setReadFlag("0");
}

void giveGuid(const QueueRow& row)
{
    if (row.status() == QueueStatus::Ready || row.status() == QueueStatus::Sent)
        row.setGuid(getGUID().value_or(""));
}

/// The fifth character of a file's name tells its layout.
constexpr std::size_t kMarkIndex = 4;

struct Layout {
    char mark;
    std::span<const Column> columns;
    // Belongs to the layout copied into: it fills what the next older one lacks, and null means
    // nothing to fill.
    void (*completeOlderRow)(const QueueRow&);
};

/// The newest first.
constexpr Layout kLayouts[] = {
    {'1', kColumns, nullptr},
    {'=', kColumns, giveReadFlag},
    {'-', kNarrowColumns, giveGuid},
    {'_', std::span(kNarrowColumns).first(std::size(kNarrowColumns) - 1), nullptr},
};

bool copyInto(const std::string& draftName, const Layout& layout, core::DBFTable& older)
{
    ExtDBFTable draft(draftName, layout.columns, draftName, older.getPath());
    return draft.isOpened() && copyRows(older, draft, layout.completeOlderRow);
}

/// The file appears only when it is complete, so a conversion that was cut short is simply made again.
bool provide(std::span<const Layout> layouts, const std::string& name, const std::string& folder)
{
    if (layouts.size() == 1 || platform::exists(folder + name))
        return true;

    // For example, quar1out.dbf is made from quar=out.dbf, and that one from quar-out.dbf if it is
    // missing too.
    std::string olderName = name;
    olderName[kMarkIndex] = layouts[1].mark;
    if (!provide(layouts.subspan(1), olderName, folder))
        return false;
    ExtDBFTable older(olderName, layouts[1].columns, olderName, folder);

    // A random name keeps two workstations that convert at once out of each other's draft.
    const std::string draftName = formatText("%08x.new", std::random_device()());
    if (older.isOpened() && copyInto(draftName, layouts[0], older) &&
        platform::renameFile(folder + draftName, folder + name, platform::Overwrite::No))
        return true;
    platform::removeFile(folder + draftName);
    return platform::isFile(folder + name);  // another workstation may have been quicker
}

}  // namespace

std::span<const Column> queueColumns()
{
    return kColumns;
}

bool provideQueueFile(std::string_view fileName, const std::string& folder)
{
    if (fileName.empty() || folder.empty())
        return false;
    const bool hasHistory = fileName.size() > kMarkIndex && fileName[kMarkIndex] == kLayouts[0].mark;
    return !hasHistory || provide(kLayouts, std::string(fileName), folder);
}

bool copyRows(core::DBFTable& source, core::DBFTable& target, const std::function<void(const QueueRow&)>& complete)
{
    const std::vector<core::DField*> fields = target.fields();
    target.beginBatch();
    for (bool found = source.getFirst(); found; found = source.getNext()) {
        for (core::DField* field : fields) {
            const core::DField* original = source.hasField(field->getName());
            std::string bytes(original ? original->getData().value_or("") : "");
            // A wider field gets blanks on the right and a narrower one cuts the bytes; a column
            // that the source lacks becomes all blanks.
            bytes.resize(field->getSize(), ' ');
            field->setData(bytes);
        }
        if (complete)
            complete(QueueRow(target));
        if (!target.insertRecord())
            return false;
    }
    // The loop also ends when a read fails, so only the end-of-table status proves that all rows
    // were seen.
    return source.status() == core::TableStatus::EndOfTable && target.endBatch();
}

}  // namespace account
