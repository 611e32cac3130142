/*
 * Keeps marks in a deque and gives each one a rising serial, stored in a map by position. Serials
 * grow along the deque even after removals, so indexOf() can turn a position into its index by
 * binary search.
 */
#include "kernel/data/tables/markers/marked_positions.h"

#include <algorithm>

namespace core {

int MarkedPositions::indexOf(Position position) const
{
    if (!contains(position))
        return -1;
    const auto serialOf = [this](Position marked) { return serials_.at(marked); };
    return static_cast<int>(std::ranges::lower_bound(order_, serialOf(position), {}, serialOf) - order_.begin());
}

Position MarkedPositions::at(int index) const
{
    return index >= 0 && index < getCount() ? order_[index] : kNoPosition;
}

void MarkedPositions::insert(Position position)
{
    // A duplicate still uses up a serial; the gap does no harm, since only the order of serials
    // counts.
    if (serials_.try_emplace(position, nextSerial_++).second)
        order_.push_back(position);
}

void MarkedPositions::atRemove(int index)
{
    if (index < 0 || index >= getCount())
        return;
    serials_.erase(order_[index]);
    order_.erase(order_.begin() + index);
}

void MarkedPositions::removeAll()
{
    order_.clear();
    serials_.clear();
}

}  // namespace core
