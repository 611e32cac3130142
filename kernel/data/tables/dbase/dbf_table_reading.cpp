// Moving through a dBASE table, in file order or by an index.

#include "kernel/data/tables/dbase/dbase_file.h"
#include "kernel/data/tables/dbase/dbf_table.h"
#include "kernel/data/tables/dbase/index_file.h"
#include "kernel/data/values/characters.h"
#include "platform/os/file_name.h"

#include <algorithm>

namespace core {
namespace {

constexpr int kForward = 1;
constexpr int kBackward = -1;
constexpr int kInPlace = 0;

int compareByKey(const TableKey& key, std::string_view first, std::string_view second)
{
    for (const KeySegment& segment : key.segments) {
        const auto valueIn = [&](std::string_view record) {
            return untilZero(record.substr(segment.field->getOffset(), segment.length));
        };
        if (const int order = valueIn(first).compare(valueIn(second)))
            return order;
    }
    return 0;
}

}  // namespace

int DBFTable::getRecNum()
{
    if (!file_)
        return 0;
    file_->recount();
    return file_->count();
}

bool DBFTable::getFirst()
{
    return index_ ? getIndexRec(0) : getFirstFrom(0);
}

bool DBFTable::getLast()
{
    return index_ ? getIndexRec(index_->lastPosition()) : refresh() && readLive(file_->count() - 1, kBackward);
}

bool DBFTable::getPrev()
{
    if (index_)
        return getIndexRec(indexPosition_ - IndexFile::kEntrySize);
    return checkOpen() && readLive(std::min(number_, file_->count()) - 1, kBackward);
}

bool DBFTable::getNext()
{
    return index_ ? getIndexRec(indexPosition_ + IndexFile::kEntrySize)
                  : checkOpen() && readLive(number_ + 1, kForward);
}

bool DBFTable::getFirstFrom(int number)
{
    return refresh() && readLive(std::max(number, 0), kForward);
}

bool DBFTable::peekRecord(int number)
{
    if (!refresh())
        return false;
    if (number < 0 || number >= file_->count())
        return report(TableStatus::EndOfTable);
    const std::string_view stored = file_->read(number, kInPlace);
    const bool read = stored.empty() ? reportUnreadable(number) : takeRecord(number, stored);
    current_ = Current::None;
    return read;
}

Position DBFTable::getPos()
{
    if (current_ == Current::None)
        return reportPosition(kNoPosition);
    return reportPosition(index_ ? indexPosition_ : file_->offsetOf(number_));
}

bool DBFTable::goToPos(Position position)
{
    return index_ ? getIndexRec(position) : checkOpen() && readAt(position);
}

void DBFTable::setPos(Position offset)
{
    number_ = file_ ? file_->numberAt(offset).value_or(-1) : -1;
    current_ = number_ >= 0 ? Current::Placed : Current::None;
}

bool DBFTable::setIndex(int key)
{
    if (key == getIndex())
        return succeed();
    setPos(kNoPosition);
    index_.reset();
    setCurrentKey(0);
    if (!DTable::setIndex(key))
        return false;
    if (key == 0 || openIndex(key))
        return true;
    setCurrentKey(0);
    return report(TableStatus::NoIndexFile);
}

bool DBFTable::openIndex(int key)
{
    // Index definitions come from the bank along with its directories.
    const auto path = key <= std::ssize(indexFileNames_) ? platform::joinPlainName(getPath(), indexFileNames_[key - 1])
                                                         : std::nullopt;
    auto index = std::make_unique<IndexFile>();
    if (!path || !index->open(*path))
        return false;
    index_ = std::move(index);
    indexPosition_ = 0;
    return true;
}

bool DBFTable::refresh()
{
    if (!checkOpen())
        return false;
    file_->forgetReadAhead();
    return file_->recount() || report(TableStatus::IoError);
}

bool DBFTable::readLive(int number, int step)
{
    for (; number >= 0; number += step) {
        if (number >= file_->count() && !file_->recount())
            return report(TableStatus::IoError);
        if (number >= file_->count())
            break;
        const std::string_view stored = file_->read(number, step);
        if (stored.empty())
            return reportUnreadable(number);
        if (!DbaseFile::isDeleted(stored))
            return takeRecord(number, stored);
    }
    return report(TableStatus::EndOfTable);
}

bool DBFTable::readAt(Position offset)
{
    const auto number = file_->numberAt(offset);
    if (!number)
        return report(TableStatus::BadPosition);
    const std::string_view stored = file_->read(*number, kInPlace);
    if (stored.empty())
        return reportUnreadable(*number);
    return DbaseFile::isDeleted(stored) ? report(TableStatus::NoCurrentRecord) : takeRecord(*number, stored);
}

bool DBFTable::reportUnreadable(int number)
{
    // Whoever copies a table takes EndOfTable to mean that nothing was missed, so a failing disk must not give it.
    const bool isGone = file_->recount() && number >= file_->count();
    return report(isGone ? TableStatus::EndOfTable : TableStatus::IoError);
}

bool DBFTable::takeRecord(int number, std::string_view stored)
{
    DbaseFile::fieldsOf(stored).copy(getBufRec().data(), getLenRec());
    number_ = number;
    current_ = Current::Read;
    setReadLength(getLenRec());
    return succeed();
}

bool DBFTable::getIndexRec(Position indexPosition)
{
    if (!checkOpen())
        return false;
    const auto offset = index_->recordOffsetAt(indexPosition);
    if (!offset)
        return report(TableStatus::EndOfTable);
    if (!readAt(*offset))
        return false;
    indexPosition_ = indexPosition;
    return true;
}

bool DBFTable::findRec(FilterOperator relation)
{
    if (!index_)
        return report(TableStatus::KeyNotFound);
    if (!checkOpen())
        return false;

    const auto found = index_->find(relation, [this](Position offset) -> std::optional<int> {
        const auto number = file_->numberAt(offset);
        const std::string_view stored = number ? file_->read(*number, kInPlace) : std::string_view();
        if (stored.empty())
            return std::nullopt;
        return compareByKey(*getKeySpec(getIndex()), DbaseFile::fieldsOf(stored), recordImage());
    });
    if (found)
        return getIndexRec(*found);

    // The buffer holds the key that was sought, which must not pass for the record that was current.
    current_ = Current::None;
    getIndexRec(0);
    return report(TableStatus::KeyNotFound);
}

}  // namespace core
