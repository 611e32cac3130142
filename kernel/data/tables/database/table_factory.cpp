#include "kernel/data/tables/database/table_factory.h"

#include "kernel/data/io/share.h"
#include "kernel/data/tables/dbase/dbf_table.h"
#include "kernel/data/tables/memory/memory_table.h"

namespace core {
namespace {

MadeTable ifOpened(std::unique_ptr<DTable> table)
{
    if (!table->isOpened())
        return {nullptr, table->status()};
    return {std::move(table)};
}

MadeTable makeRecordFileTable(const TableRequest& request)
{
    if (!recordManager())
        return {nullptr, TableStatus::NoDatabase};
    return ifOpened(recordManager()->openTable(request));
}

TableStatus loadToMemory(TableRequest request, DTable& target)
{
    request.flags = OpenFlags::ReadOnly;
    const auto [source, status] = makeRecordFileTable(request);
    if (!source)
        return status;
    for (bool found = source->getFirst(); found; found = source->getNext()) {
        target.removeVar();
        target.assign(*source);
        if (!target.insertRecord())
            return target.status();
    }
    return source->status() == TableStatus::EndOfTable ? TableStatus::Ok : source->status();
}

MadeTable makeMemoryTable(const TableRequest& request)
{
    MadeTable made = ifOpened(std::make_unique<MemoryTable>(request.name, request.flags));
    if (made.table && hasAny(request.flags, OpenFlags::LoadFromFile))
        made.status = loadToMemory(request, *made.table);
    if (made.status != TableStatus::Ok)
        made.table.reset();
    return made;
}

}  // namespace

MadeTable makeTable(const TableRequest& request)
{
    const auto& [name, flags, fileName, folder, owner] = request;
    if (hasAny(flags, OpenFlags::Memory))
        return makeMemoryTable(request);
    if (hasAny(flags, OpenFlags::Dbase))
        return ifOpened(std::make_unique<DBFTable>(name, flags, fileName, folder, getShareMode()));
    return makeRecordFileTable(request);
}

}  // namespace core
