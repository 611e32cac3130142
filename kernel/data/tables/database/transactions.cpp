/*
 * Counts nested transactions and passes only the outermost begin and the end or abort that brings
 * the level back to 0 to the record manager. Those calls run through perform(), which sets the
 * database's status. terminate() closes one level and tells the caller whether to run the work
 * again.
 */
#include "kernel/data/tables/database/transactions.h"

#include "kernel/data/io/share.h"

namespace core {
namespace {

constexpr int kPauseBeforeRetry = 100;

}  // namespace

bool Transactions::begin()
{
    status_ = TableStatus::Ok;
    if (level_ == 0) {
        error_ = TableStatus::Ok;
        if (!perform(&RecordManager::beginTransaction))
            return false;
    }
    ++level_;
    return true;
}

TransactionResult Transactions::terminate(TableStatus workStatus)
{
    if (workStatus == TableStatus::Ok) {
        runsLeft_ = kMostRuns;
        if (end(Levels::One))
            return TransactionResult::Committed;
        // The commit has left level 0, but the record manager still holds the transaction.
        const TableStatus refusal = status_;
        perform(&RecordManager::abortTransaction);
        // The abort has overwritten the status, so the reason for the failed commit is put back.
        status_ = refusal;
        return TransactionResult::Failed;
    }

    abort(Levels::One);
    // Counting down from 40, the 40th conflict in a row reaches 0 and fails, which allows 39
    // retries.
    if (isLockConflict(workStatus) && --runsLeft_ > 0 && level_ == 0) {
        sys_delay(kPauseBeforeRetry);
        return TransactionResult::Retry;
    }
    runsLeft_ = kMostRuns;
    return TransactionResult::Failed;
}

bool Transactions::leave(Levels levels, Operation operation)
{
    status_ = TableStatus::Ok;
    if (level_ == 0)
        return true;
    level_ = levels == Levels::All ? 0 : level_ - 1;
    return level_ > 0 || perform(operation);
}

bool Transactions::perform(Operation operation)
{
    status_ = recordManager() ? (recordManager()->*operation)() : TableStatus::Ok;
    if (status_ != TableStatus::Ok)
        return false;
    error_ = TableStatus::Ok;
    return true;
}

}  // namespace core
