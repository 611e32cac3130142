#pragma once

#include "kernel/data/tables/filters/condition.h"
#include "kernel/data/tables/table_flags.h"

#include <functional>

namespace core {

class DTable;

/// Answers whether the filtered walks should stop at the table's current record.
using FilterCallback = std::function<bool(DTable&)>;

/// What DTable::storeState() saved.
struct DState {
    StateParts parts = StateParts::None;
    Condition filter1;
    Condition filter2;
    FilterCallback callback;
    int key = -1;
    Position position = kNoPosition;

    void clear() { *this = DState(); }
};

}  // namespace core
