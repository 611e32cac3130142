#include "account/query_table.h"

#include "account/queue_layouts.h"
#include "account/user.h"
#include "kernel/data/io/paths.h"
#include "platform/os/file_name.h"

namespace account {
namespace {

/// The index sees rows that others append, but not a SOURCE that they change, so it outlives no pause.
constexpr std::chrono::seconds kIndexLifetime{1};

std::string folderOrUsers(std::string_view folder)
{
    return folder.empty() ? getUserPath() : core::checkPath(folder);
}

}  // namespace

QueryTable::QueryTable(QueueBase base) : QueryTable(getQName(base), {}) {}

QueryTable::QueryTable(std::string_view fileName, std::string_view folder) : ExtDBFTable(queueColumns())
{
    const std::string path = folderOrUsers(folder);
    if (provideQueueFile(fileName, path))
        createStruct(fileName, core::OpenFlags::Usual, fileName, path);
    else
        setStatus(core::TableStatus::CannotCreate);
}

bool QueryTable::reopen(core::OpenFlags flags, std::string_view owner)
{
    return reopen(std::string(getFileName()), std::string(getPath()), flags, owner);
}

bool QueryTable::reopen(std::string_view fileName, std::string_view path, core::OpenFlags flags, std::string_view owner)
{
    close();
    const std::string folder = folderOrUsers(path);
    if (!provideQueueFile(fileName, folder))
        return report(core::TableStatus::CannotCreate);
    return DBFTable::reopen(fileName, folder, flags, owner);
}

bool QueryTable::close()
{
    sources_ = {};
    return ExtDBFTable::close();
}

bool QueryTable::updateRecord(bool lock)
{
    if (!DBFTable::updateRecord(lock))
        return false;
    if (sources_.rowsSeen > 0)
        sources_.positions[platform::foldedName(row().source())] = DBFTable::getPos();
    return true;
}

bool QueryTable::findSource(std::string_view fileName)
{
    const std::string name = platform::foldedName(fileName);
    if (std::chrono::steady_clock::now() - sources_.lastUse > kIndexLifetime)
        sources_ = {};
    if (!indexNewRows())
        return false;
    if (goToIndexed(name))
        return true;
    if (sources_.positions.contains(name)) {
        // That row was deleted or renamed, but another may name the file.
        sources_ = {};
        if (!indexNewRows())
            return false;
    }
    return goToIndexed(name) || report(core::TableStatus::KeyNotFound);
}

bool QueryTable::indexNewRows()
{
    const int count = DBFTable::getRecNum();
    for (bool found = getFirstFrom(sources_.rowsSeen); found; found = DBFTable::getNext()) {
        sources_.positions.try_emplace(platform::foldedName(row().source()), DBFTable::getPos());
        sources_.highestId = std::max(sources_.highestId, row().id());
    }
    if (status() != core::TableStatus::EndOfTable)
        return false;
    sources_.rowsSeen = count;
    sources_.lastUse = std::chrono::steady_clock::now();
    return true;
}

bool QueryTable::goToIndexed(const std::string& foldedName)
{
    const auto found = sources_.positions.find(foldedName);
    return found != sources_.positions.end() && DBFTable::goToPos(found->second) &&
           platform::foldedName(row().source()) == foldedName;
}

}  // namespace account
