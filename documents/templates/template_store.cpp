/*
 * Reads and changes the records of one template file, opening the file anew in each call, so
 * nothing is kept between calls. A search works on a copy of the records in memory. An update or a
 * deletion locks the file, finds the record again by its content and then acts on the index found.
 */
#include "documents/templates/template_store.h"

#include "kernel/data/taskfile/simple_util.h"

#include <algorithm>

namespace docdesk {

using core::SimpleRecord;
using core::TableStatus;

namespace {

std::vector<SimpleRecord> recordsOf(core::SimpleUtil& file)
{
    std::vector<SimpleRecord> records;
    for (bool found = file.getFirst(); found; found = file.getNext())
        records.push_back(file.getRecord());
    return records;
}

template <class Change>
TableStatus changeRecord(std::string_view path, const SimpleRecord& read, int oldIndex, Change change)
{
    core::SimpleUtil file(path);
    if (!file.open())
        return TableStatus::FileNotFound;
    if (!file.lockFile())
        return TableStatus::RecordLocked;

    // Read after the lock is taken, so that the index found still fits when the change is made.
    const std::vector<SimpleRecord> records = recordsOf(file);
    // The old index is a hint that tells equal records apart. With A, B, B and old index 2 the
    // second B is meant; if A has gone meanwhile, index 2 is past the end and the search gives the
    // first B.
    const bool inPlace = oldIndex < std::ssize(records) && records[oldIndex] == read;
    const auto found = inPlace ? records.begin() + oldIndex : std::ranges::find(records, read);
    if (found == records.end())
        return TableStatus::BadPosition;
    return change(file, static_cast<int>(found - records.begin())) ? TableStatus::Ok : TableStatus::IoError;
}

}  // namespace

std::vector<SimpleRecord> TemplateStore::readAll() const
{
    // What is read is never a change half done (SimpleUtil::open).
    core::SimpleUtil file(path_);
    return file.open() ? recordsOf(file) : std::vector<SimpleRecord>{};
}

std::optional<SimpleRecord> TemplateStore::findRec(const SimpleRecord& key) const
{
    for (SimpleRecord& record : readAll()) {
        // Fields outside the key are not compared, so an empty key matches the first record.
        if (std::ranges::all_of(key, [&](const auto& pair) { return record.asString(pair.name) == pair.value; }))
            return std::move(record);
    }
    return std::nullopt;
}

TableStatus TemplateStore::insertRec(const SimpleRecord& values) const
{
    return core::SimpleUtil(path_).insertRec(section_, values) ? TableStatus::Ok : TableStatus::IoError;
}

TableStatus TemplateStore::updateRec(const SimpleRecord& read, const SimpleRecord& values, int oldIndex) const
{
    return changeRecord(path_, read, oldIndex,
                        [&](core::SimpleUtil& file, int index) { return file.updateRec(index, values); });
}

TableStatus TemplateStore::deleteRec(const SimpleRecord& read, int oldIndex) const
{
    return changeRecord(path_, read, oldIndex, [](core::SimpleUtil& file, int index) { return file.deleteRec(index); });
}

}  // namespace docdesk
