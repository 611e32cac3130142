#pragma once

#include "kernel/data/tables/table_flags.h"

#include <deque>
#include <unordered_map>

namespace core {

/// Distinct positions in the order in which they were marked. Looking one up costs the same however many there are.
class MarkedPositions {
public:
    [[nodiscard]] int getCount() const { return static_cast<int>(order_.size()); }
    [[nodiscard]] bool contains(Position position) const { return serials_.contains(position); }

    /// -1 when absent.
    [[nodiscard]] int indexOf(Position position) const;

    /// kNoPosition outside the list.
    [[nodiscard]] Position at(int index) const;

    [[nodiscard]] auto begin() const { return order_.begin(); }
    [[nodiscard]] auto end() const { return order_.end(); }

    /// Appends a position that is not there yet.
    void insert(Position position);
    void remove(Position position) { atRemove(indexOf(position)); }
    void atRemove(int index);
    void removeAll();

private:
    std::deque<Position> order_;
    std::unordered_map<Position, std::uint64_t> serials_;  // rising along order_
    std::uint64_t nextSerial_ = 0;
};

}  // namespace core
