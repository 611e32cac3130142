#pragma once

#include "kernel/data/tables/database/record_manager.h"

namespace core {

struct MadeTable {
    std::unique_ptr<DTable> table;  ///< Null unless it is open and, where that was asked for, wholly loaded.
    TableStatus status = TableStatus::Ok;
};

/// A new table of the kind that the request's flags choose.
[[nodiscard]] MadeTable makeTable(const TableRequest& request);

}  // namespace core
