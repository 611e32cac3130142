/*
 * Stores row images in blocks addressed by position, while a separate vector of positions holds
 * the order. Sorting and moving rearrange only that vector. Each row remembers its index and the
 * era in which it was learnt; changes that shift rows start a new era, and indexOf() renumbers
 * lazily.
 */
#include "kernel/data/tables/memory/row_list.h"

#include <algorithm>

namespace core {

RowList::Row* RowList::find(Position position) const
{
    if (position <= firstPosition_ || position > lastPosition_)
        return nullptr;
    // With firstPosition_ 0, position 65 has offset 64 and is row 0 of block 1.
    const int offset = position - firstPosition_ - 1;
    Block* block = blocks_[offset / kBlockRows].get();
    Row* row = block ? &block->rows[offset % kBlockRows] : nullptr;
    return row && row->index != kGone ? row : nullptr;
}

int RowList::indexOf(Position position)
{
    Row* row = find(position);
    if (!row)
        return -1;
    if (row->era == era_)
        return row->index;
    // A stale index is still good if the order confirms it. Otherwise rows are numbered from the
    // front until this one is reached; the size check guards against an index left beyond the end
    // by erasures.
    for (; row->index >= size() || order_[row->index] != position; ++numbered_)
        learnIndex(rowAt(order_[numbered_]), numbered_);
    learnIndex(*row, row->index);
    return row->index;
}

void RowList::insert(int index, std::string image)
{
    // Must come before the row is stored, so that the row gets the new era along with its index.
    if (index < size())
        reorderedFrom(index);
    const int offset = ++lastPosition_ - firstPosition_ - 1;
    if (offset % kBlockRows == 0) {
        // erase() keeps the last block even when empty, because inserts still write into it; it
        // can go once a new one starts.
        if (!blocks_.empty() && blocks_.back()->live == 0)
            blocks_.back().reset();
        blocks_.push_back(std::make_unique<Block>());
    }
    Block& block = *blocks_.back();
    block.rows[offset % kBlockRows] = {std::move(image), index, era_};
    ++block.live;
    order_.insert(order_.begin() + index, lastPosition_);
}

void RowList::erase(int index)
{
    const int offset = order_[index] - firstPosition_ - 1;
    std::unique_ptr<Block>& block = blocks_[offset / kBlockRows];
    block->rows[offset % kBlockRows] = {};
    if (--block->live == 0 && block != blocks_.back())
        block.reset();
    order_.erase(order_.begin() + index);
    if (index < size())
        reorderedFrom(index);
    // Erasing the last row starts no new era but may leave the count one too high.
    numbered_ = std::min(numbered_, size());
}

// The target index counts after removal: moving 0 to 2 in A, B, C, D gives B, C, A, D.
void RowList::move(int from, int to)
{
    const Position row = order_[from];
    order_.erase(order_.begin() + from);
    order_.insert(order_.begin() + to, row);
    reorderedFrom(std::min(from, to));
}

void RowList::clear()
{
    order_.clear();
    blocks_.clear();
    // Old positions now fall outside the range: after 1 to 3 are cleared, find(2) fails and the
    // next row gets 4.
    firstPosition_ = lastPosition_;
    reorderedFrom(0);
}

void RowList::sort(const std::function<bool(std::string&, std::string&)>& isLess)
{
    std::ranges::stable_sort(
        order_, [&](Position first, Position second) { return isLess(rowAt(first).image, rowAt(second).image); });
    reorderedFrom(0);
}

void RowList::learnIndex(Row& row, int index) const
{
    row.index = index;
    row.era = era_;
}

void RowList::reorderedFrom(int index)
{
    numbered_ = std::min(numbered_, index);
    ++era_;
}

}  // namespace core
