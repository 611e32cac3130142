/*
 * Adds, hands over and copies records; a section owns each through a unique_ptr, so a handover
 * moves the pointer and the record keeps its address.
 */
#include "kernel/data/taskfile/simple_section.h"

namespace core {

SimpleRecord& SimpleSection::add(SimpleRecord record)
{
    return insert(getCount(), std::make_unique<SimpleRecord>(std::move(record)));
}

SimpleRecord& SimpleSection::addFirst(SimpleRecord record)
{
    return insert(0, std::make_unique<SimpleRecord>(std::move(record)));
}

bool SimpleSection::moveto(SimpleSection& other)
{
    auto record = takeCurrent();
    if (!record)
        return false;
    other.insert(other.getCount(), std::move(record));
    return true;
}

void copySection(const SimpleSection* from, SimpleSection* to, CopyOptions options)
{
    // Copying a section onto itself must stop here, before clear() empties the source.
    if (!from || !to || from == to)
        return;
    if (!options.keep)
        to->clear();
    // set() merges pairs of one name, so the copy can have fewer than the source.
    for (const SimpleRecord& record : *from)
        to->add().set(record);
    if (to->empty() && options.addEmpty)
        to->add();
}

}  // namespace core
