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
    return extra_ ? follow(&DTable::getFirst, &DTable::getNext) : DBFTable::getFirst();
}

bool ExtDBFTable::getLast()
{
    return extra_ ? follow(&DTable::getLast, &DTable::getPrev) : DBFTable::getLast();
}

bool ExtDBFTable::getPrev()
{
    return extra_ ? follow(&DTable::getPrev, &DTable::getPrev) : DBFTable::getPrev();
}

bool ExtDBFTable::getNext()
{
    return extra_ ? follow(&DTable::getNext, &DTable::getNext) : DBFTable::getNext();
}

core::Position ExtDBFTable::getPos()
{
    return extra_ ? reportPosition(extra_->getPos()) : DBFTable::getPos();
}

bool ExtDBFTable::goToPos(core::Position position)
{
    if (!extra_)
        return DBFTable::goToPos(position);
    return follow([position](DTable& extra) { return extra.goToPos(position); });
}

bool ExtDBFTable::deleteRecord(bool lock)
{
    // An insertion, or a search of the file itself, leaves the extra table on another row.
    const bool isListed = extra_ && listedPosition() == DBFTable::getPos();
    if (!DBFTable::deleteRecord(lock))
        return false;
    if (isListed)
        extra_->deleteRecord();
    return true;
}

bool ExtDBFTable::close()
{
    extra_.reset();
    return DBFTable::close();
}

core::Position ExtDBFTable::listedPosition() const
{
    return extra_->field(kPositionField).asLong();
}

/// Moves the extra table, and goes to the row that it names. `onward` passes over the rows that others have deleted
/// since it was made. After a failure both tables stand where they stood, so getPos() still names the current row.
bool ExtDBFTable::follow(const ExtraMove& move, const ExtraMove& onward)
{
    const core::Position former = extra_->getPos();
    for (bool moved = move(*extra_);; moved = onward(*extra_)) {
        if (moved ? DBFTable::goToPos(listedPosition()) : report(extra_->status()))
            return true;
        if (!moved || !onward || status() != core::TableStatus::NoCurrentRecord)
            break;
    }
    if (former != core::kNoPosition)
        extra_->goToPos(former);
    return false;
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
