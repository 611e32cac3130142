#include "kernel/data/tables/memory/row_list.h"

#include <algorithm>

namespace core {

int RowList::indexOf(Position position)
{
    const auto found = rows_.find(position);
    if (found == rows_.end())
        return -1;
    const Row& row = found->second;
    for (; row.index >= size() || order_[row.index] != &row; ++numbered_)
        order_[numbered_]->index = numbered_;
    return row.index;
}

void RowList::insert(int index, std::string image)
{
    const Position position = ++lastPosition_;
    Row& row = rows_[position] = {std::move(image), position, index};
    order_.insert(order_.begin() + index, &row);
    reorderedFrom(index);
}

void RowList::erase(int index)
{
    rows_.erase(position(index));
    order_.erase(order_.begin() + index);
    reorderedFrom(index);
}

void RowList::move(int from, int to)
{
    Row* row = order_[from];
    order_.erase(order_.begin() + from);
    order_.insert(order_.begin() + to, row);
    reorderedFrom(std::min(from, to));
}

void RowList::clear()
{
    order_.clear();
    rows_.clear();
    reorderedFrom(0);
}

void RowList::sort(const std::function<bool(std::string&, std::string&)>& isLess)
{
    std::ranges::stable_sort(order_, [&](Row* first, Row* second) { return isLess(first->image, second->image); });
    reorderedFrom(0);
}

void RowList::reorderedFrom(int index)
{
    numbered_ = std::min(numbered_, index);
}

}  // namespace core
