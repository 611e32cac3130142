#include "account/ext_dbf_table.h"

#include "kernel/data/io/share.h"

namespace account {

ExtDBFTable::ExtDBFTable(std::span<const Column> columns) : DBFTable(core::getShareMode())
{
    for (const auto& [name, width] : columns)
        newField(makeDef(name, core::FT_DBF_CHAR, width));
}

ExtDBFTable::ExtDBFTable(std::string_view name, std::span<const Column> columns, std::string_view fileName,
                         std::string_view folder)
    : ExtDBFTable(columns)
{
    createStruct(name, core::OpenFlags::Usual, fileName, folder);
}

int ExtDBFTable::getRecNum()
{
    return extra_ ? extra_->getRecNum() : DBFTable::getRecNum();
}

bool ExtDBFTable::getFirst()
{
    return extra_ ? followLive(extra_->getFirst(), &DTable::getNext) : DBFTable::getFirst();
}

bool ExtDBFTable::getLast()
{
    return extra_ ? followLive(extra_->getLast(), &DTable::getPrev) : DBFTable::getLast();
}

bool ExtDBFTable::getPrev()
{
    return extra_ ? followLive(extra_->getPrev(), &DTable::getPrev) : DBFTable::getPrev();
}

bool ExtDBFTable::getNext()
{
    return extra_ ? followLive(extra_->getNext(), &DTable::getNext) : DBFTable::getNext();
}

core::Position ExtDBFTable::getPos()
{
    return extra_ ? reportPosition(extra_->getPos()) : DBFTable::getPos();
}

bool ExtDBFTable::goToPos(core::Position position)
{
    return extra_ ? follow(extra_->goToPos(position)) : DBFTable::goToPos(position);
}

bool ExtDBFTable::deleteRecord(bool lock)
{
    if (!DBFTable::deleteRecord(lock))
        return false;
    if (extra_)
        extra_->deleteRecord();
    return true;
}

bool ExtDBFTable::close()
{
    extra_.reset();
    return DBFTable::close();
}

bool ExtDBFTable::follow(bool extraMoved)
{
    return extraMoved ? DBFTable::goToPos(extra_->field(kPositionField).asLong()) : report(extra_->status());
}

/// Passes over the rows that others have deleted since the extra table was made.
bool ExtDBFTable::followLive(bool extraMoved, bool (DTable::*onward)())
{
    while (!follow(extraMoved)) {
        if (!extraMoved || status() != core::TableStatus::NoCurrentRecord)
            return false;
        extraMoved = (*extra_.*onward)();
    }
    return true;
}

void setExtTable(ExtDBFTable& table, std::unique_ptr<core::DTable> extra)
{
    table.extra_ = std::move(extra);
}

void setExtField(ExtDBFTable& table, std::string_view name, std::string_view text)
{
    if (core::DTable* extra = table.extTable())
        extra->field(name) = text;
}

}  // namespace account
