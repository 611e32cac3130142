/*
 * Implements what tables of different kinds share: their description, open flags, lock bias, text
 * search and position reporting. The moves and the reopening used here are virtual, so a search
 * runs on the kind's own getFirst() and getNext(). Where an outcome is recorded it goes through
 * report(), which both sets the status and gives the return value.
 */
#include "kernel/data/tables/table.h"

#include "kernel/data/tables/database/table_registry.h"

namespace core {

DTable::DTable(TableKind kind) : kind_(kind) {}

DTable::~DTable()
{
    // The registry may be gone by now, and a table need not have been registered.
    if (TableRegistry* registry = tableRegistry(); registry && registry->isRegistered(*this))
        registry->unregisterTable(*this);
}

std::string_view DTable::getTypeName() const
{
    switch (kind_) {
    case TableKind::RecordFile:
        return "BtrieveTable";
    case TableKind::Memory:
        return "MemoryTable";
    case TableKind::Dbase:
        return "DBFTable";
    default:
        return "DTable";
    }
}

DTableInfo DTable::getInfo() const
{
    // The names are copied, but keys, fields and filters point into the table, so the result must
    // not be used after the table or its structure has changed or gone.
    DTableInfo info{
        .typeName = getTypeName(),
        .fileName = fileName_,
        .path = path_,
        .systemName = systemName_,
        .alias = alias_,
        .keys = keys_,
        .filter1 = getFilter(FilterSlot::First),
        .filter2 = getFilter(FilterSlot::Second),
        .callback = callback_,
        .lockBias = lockBias_,
        .openFlags = openFlags_,
        .state = state_,
        .currentKey = currentKey_,
        .segmentCount = getSgmNum(),
    };
    for (const auto& field : fields_)
        info.fields.push_back(field.get());
    return info;
}

void DTable::setLockMode(LockMode mode)
{
    constexpr int kBiasPerMode = 100;
    // MultipleWait gives 300; a value outside the enumeration's range gives 0, like None.
    lockBias_ = mode >= LockMode::None && mode <= LockMode::MultipleNoWait ? kBiasPerMode * static_cast<int>(mode) : 0;
}

bool DTable::resumeOpen(std::string_view owner)
{
    return opened_ || reopen(openFlags_, owner);
}

bool DTable::clone(std::string_view, std::string_view)
{
    return false;
}

bool DTable::restoreRecord()
{
    if (storedRecord_.empty())
        return false;
    return loadImage(storedRecord_) || report(TableStatus::RecordTooLong);
}

bool DTable::findFirstRec(std::string_view fieldName, std::string_view value)
{
    return getFirst() && seekText(fieldName, value);
}

bool DTable::findNextRec(std::string_view fieldName, std::string_view value)
{
    return getNext() && seekText(fieldName, value);
}

bool DTable::seekText(std::string_view fieldName, std::string_view value)
{
    const DField& searched = field(fieldName);
    // The current record is tested before the first move, which is why findNextRec() steps on
    // beforehand: otherwise it would find the same record again.
    while (searched.getAsString() != value) {
        if (!getNext())
            return false;
    }
    return true;
}

void DTable::setOpenFlags(OpenFlags flags)
{
    using enum OpenFlags;
    // The kind's value is itself used as an open flag, so the two enumerations have to keep
    // matching values.
    openFlags_ = flags | OpenFlags(kind_);
    if (hasAny(flags, Fixed | Private))
        openFlags_ = without(openFlags_, ReadOnly | WriteOnly | Exclusive) | ReadWrite;
    if (hasAny(flags, Temporary))
        setState(TableState::Temporary, true);
}

void DTable::setLocation(std::string_view fileName, std::string_view path)
{
    fileName_ = std::string(fileName);
    path_ = std::string(path);
}

Position DTable::reportPosition(Position current)
{
    // The position set by setRelPos() is answered without touching the status.
    if (relativePosition_ != kNoPosition)
        return relativePosition_;
    report(current == kNoPosition ? TableStatus::EndOfTable : TableStatus::Ok);
    return current;
}

}  // namespace core
