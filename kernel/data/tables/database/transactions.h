#pragma once

#include "kernel/data/tables/database/database.h"
#include "kernel/data/tables/database/record_manager.h"

namespace core {

/// The nesting of the database's transactions, of which the record manager sees only the outermost.
class Transactions {
public:
    /// `status` is the database's, which every operation here sets.
    explicit Transactions(TableStatus& status) : status_(status) {}

    bool begin();
    bool end(Levels levels) { return leave(levels, &RecordManager::endTransaction); }
    bool abort(Levels levels) { return leave(levels, &RecordManager::abortTransaction); }
    TransactionResult terminate(TableStatus workStatus);

    [[nodiscard]] int level() const { return level_; }
    [[nodiscard]] TableStatus error() const { return error_; }
    void setError(TableStatus error) { error_ = error; }

private:
    using Operation = TableStatus (RecordManager::*)();
    static constexpr int kMostRuns = 40;

    bool leave(Levels levels, Operation operation);
    bool perform(Operation operation);

    TableStatus& status_;
    TableStatus error_ = TableStatus::Ok;
    int level_ = 0;
    int runsLeft_ = kMostRuns;
};

}  // namespace core
