// Changing the records of a dBASE table, and the locks by which workstations take turns.

#include "kernel/data/io/share.h"
#include "kernel/data/tables/dbase/dbase_file.h"
#include "kernel/data/tables/dbase/dbf_table.h"

namespace core {
namespace {

// Every workstation must lock the same bytes: this one for appending, and those after it for the records.
constexpr std::int64_t kWriteLockOffset = 1'000'000;
constexpr int kWriteLockRetries = 50;
constexpr int kRecordLockRetries = 10;
constexpr int kAppendAttempts = 5;

std::int64_t lockOffsetOf(int number)
{
    return kWriteLockOffset + 1 + number;
}

}  // namespace

bool DBFTable::insertRecord(bool)
{
    if (!checkWritable() || !lockForAppending())
        return false;
    const bool appended = file_->append(recordImage());
    unlockWrite();
    if (!appended)
        return report(TableStatus::IoError);

    number_ = file_->count() - 1;
    current_ = Current::Read;
    setReadLength(getLenRec());
    return succeed();
}

bool DBFTable::updateRecord(bool lock)
{
    if (!changeCurrent(lock, [this] { return file_->overwrite(number_, recordImage()); }))
        return false;
    current_ = Current::Read;
    return true;
}

bool DBFTable::deleteRecord(bool lock)
{
    if (!changeCurrent(lock, [this] { return file_->markDeleted(number_); }))
        return false;
    current_ = Current::None;
    setReadLength(0);
    return true;
}

bool DBFTable::changeCurrent(bool lock, const std::function<bool()>& write)
{
    if (!checkWritable())
        return false;
    if (current_ == Current::None)
        return report(TableStatus::NoCurrentRecord);
    if (lock && !lockRecord())
        return false;

    TableStatus result = currentRecordStatus();
    if (result == TableStatus::Ok && !write())
        result = TableStatus::IoError;
    if (lock)
        unlockRecord();
    return report(result);
}

TableStatus DBFTable::currentRecordStatus()
{
    const std::string_view stored = file_->read(number_, 0);
    if (stored.empty())
        return TableStatus::IoError;
    // Another workstation may have archived the document since it was read; writing it back would double it.
    return current_ == Current::Read && DbaseFile::isDeleted(stored) ? TableStatus::NoCurrentRecord : TableStatus::Ok;
}

bool DBFTable::checkWritable()
{
    return isReadOnly() ? report(TableStatus::ReadOnly) : checkOpen();
}

void DBFTable::beginBatch()
{
    if (file_)
        file_->setSyncEachWrite(false);
}

bool DBFTable::endBatch()
{
    if (!checkOpen())
        return false;
    file_->setSyncEachWrite(true);
    return report(file_->handle().sync() ? TableStatus::Ok : TableStatus::IoError);
}

bool DBFTable::lockRecord(LockMode)
{
    if (!sharing_ || lockedRecord_ == number_)
        return succeed();
    unlockRecord();
    if (!checkOpen())
        return false;
    if (number_ < 0)
        return report(TableStatus::NoCurrentRecord);
    if (!lockByte(lockOffsetOf(number_), kRecordLockRetries))
        return false;
    lockedRecord_ = number_;
    return true;
}

bool DBFTable::unlockRecord()
{
    if (!lockedRecord_)
        return true;
    unlockShare(file_->handle(), lockOffsetOf(*lockedRecord_), 1);
    lockedRecord_.reset();
    return succeed();
}

bool DBFTable::lockWrite()
{
    if (!sharing_)
        return succeed();
    if (writeLockDepth_ == 0 && !(checkOpen() && lockByte(kWriteLockOffset, kWriteLockRetries)))
        return false;
    ++writeLockDepth_;
    return succeed();
}

bool DBFTable::lockForAppending()
{
    for (int attempt = 0; attempt < kAppendAttempts; ++attempt) {
        if (lockWrite())
            return true;
    }
    return false;
}

bool DBFTable::unlockWrite()
{
    if (writeLockDepth_ == 0)
        return true;
    if (--writeLockDepth_ == 0)
        unlockShare(file_->handle(), kWriteLockOffset, 1);
    return succeed();
}

bool DBFTable::lockByte(std::int64_t offset, int retries)
{
    const bool locked = lockShare(file_->handle(), offset, 1, retries);
    file_->forgetReadAhead();
    return report(locked ? TableStatus::Ok : TableStatus::RecordLocked);
}

}  // namespace core
