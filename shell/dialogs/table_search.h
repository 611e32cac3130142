#pragma once

#include "kernel/data/tables/table.h"

namespace shell {

/// Finds the records in which a field holds a text, comparing only letters and digits and regardless of case.
/// A hit becomes the table's current record; after a miss the table stands where it did.
class TableSearch {
public:
    enum class Result { Found, NotFound, NothingToFind };

    explicit TableSearch(core::DTable& table) : table_(table) {}

    /// Searches from the first record.
    Result start(const core::DField& field, std::string_view text);

    /// Searches on after the last hit; after a miss, from the first record again.
    Result next(const core::DField& field);

    /// Forgets the last hit.
    void rewind() { lastHit_ = core::kNoPosition; }

private:
    core::DTable& table_;
    std::string pattern_;
    core::Position lastHit_ = core::kNoPosition;
};

}  // namespace shell
