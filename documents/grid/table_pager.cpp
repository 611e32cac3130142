/*
 * Keeps a window of records in rows_ and shifts it by stepping the table through its filter, one
 * record at a time. UpLine and DownLine step from wherever the table stands, so it must be on the
 * row at current_ before they run. That is why moveBy starts with returnToCurrent, and why
 * readAround calls it between its two reading directions and at the end.
 */
#include "documents/grid/table_pager.h"

#include "kernel/data/tables/table.h"

#include <algorithm>

namespace docdesk {

using contracts::Anchor;

TablePager::Row TablePager::readRow()
{
    return {table_.getPos(), std::string(table_.recordImage())};
}

/// A record that was too long for the buffer is shown as far as it goes.
bool TablePager::moved(bool result) const
{
    return result || table_.status() == core::TableStatus::RecordTooLong;
}

void TablePager::clear()
{
    rows_.clear();
    current_ = 0;
}

bool TablePager::returnToCurrent()
{
    return !rows_.empty() && moved(table_.goToPos(rows_[current_].position));
}

// On failure rows_ and current_ are untouched, but the table may have left the row, so the caller
// has to put it back.
bool TablePager::UpLine()
{
    if (!moved(table_.getPrevFilter()))
        return false;
    if (current_ > 0) {
        // A step within the page reads the row anew, which also refreshes its cached copy.
        rows_[--current_] = readRow();
        return true;
    }
    rows_.push_front(readRow());
    if (rowCount() > capacity_)
        rows_.pop_back();
    return true;
}

bool TablePager::DownLine()
{
    if (!moved(table_.getNextFilter()))
        return false;
    if (current_ + 1 < rowCount()) {
        rows_[++current_] = readRow();
        return true;
    }
    // With a capacity of 10 and the focus on row 9, an eleventh row is added, row 0 drops out and
    // current_ is 9 again.
    rows_.push_back(readRow());
    if (rowCount() > capacity_)
        rows_.pop_front();
    current_ = rowCount() - 1;
    return true;
}

void TablePager::moveBy(int lines)
{
    if (rows_.empty())
        return;
    returnToCurrent();
    for (int left = std::abs(lines); left > 0; --left) {
        if (!(lines < 0 ? UpLine() : DownLine())) {
            returnToCurrent();
            return;
        }
    }
}

void TablePager::scrollBy(int lines)
{
    if (rows_.empty())
        return;
    const core::Position focused = rows_[current_].position;
    // Going to the page's edge first makes every further step shift the page. On a full page of 10
    // with the focus on row 4, scrollBy(3) goes to row 9, drops three rows and finds the old
    // record on row 1.
    GoLine(lines < 0 ? 0 : rowCount() - 1);
    moveBy(lines);
    const auto row = std::ranges::find(rows_, focused, &Row::position);
    // If the record has left the page, the focus takes the nearer edge: row 0 after scrolling
    // down, and after scrolling up an index one past the end, which GoLine cuts to the last row.
    GoLine(row != rows_.end() || lines < 0 ? static_cast<int>(row - rows_.begin()) : 0);
}

void TablePager::TopTable()
{
    if (table_.isOpened() && moved(table_.getFirstFilter()))
        readAround(0);
    else
        clear();
}

void TablePager::BottomTable()
{
    if (table_.isOpened() && moved(table_.getLastFilter()))
        readAround(capacity_ - 1);
    else
        clear();
}

bool TablePager::findAnchor()
{
    if (const core::Position position = table_.getPos();
        position != core::kNoPosition && moved(table_.goToPos(position)) && table_.filterResult())
        return true;
    return moved(table_.getNextFilter()) || moved(table_.getPrevFilter()) || moved(table_.getFirstFilter());
}

void TablePager::curTable(Anchor anchor)
{
    if (!table_.isOpened() || !findAnchor())
        return clear();
    // capacity_ is one too many for the bottom, and current_ may be too large after the capacity
    // shrank. The min below handles both: with a capacity of 5, a current_ of 8 becomes 4.
    const int wanted = anchor == Anchor::Top ? 0 : anchor == Anchor::Focused ? current_ : capacity_;
    readAround(std::min(wanted, capacity_ - 1));
}

void TablePager::readAround(int rowsAbove)
{
    rows_.assign(1, readRow());
    while (rowCount() <= rowsAbove && moved(table_.getPrevFilter()))
        rows_.push_front(readRow());
    // The anchor is still the last row here. If 4 rows were wanted above it and the table had 2,
    // current_ is 2.
    current_ = rowCount() - 1;

    returnToCurrent();
    while (rowCount() < capacity_ && moved(table_.getNextFilter()))
        rows_.push_back(readRow());
    returnToCurrent();
}

void TablePager::forEachRow(const std::function<void(int row)>& visit)
{
    if (rows_.empty())
        return;
    const core::TableStatus status = table_.status();
    for (int index = 0; index < rowCount(); ++index) {
        table_.relinkBuffer(rows_[index].record);
        table_.setRelPos(rows_[index].position);
        visit(index);
    }
    // Ends the lending; the status goes back last, so the caller finds the one from before the
    // loop.
    table_.resetBuffer();
    table_.setRelPos(core::kNoPosition);
    table_.setStatus(status);
}

int linesForThumbMove(int from, int to, int recordCount)
{
    constexpr std::int64_t kBarsPerTable = 10;
    if (from == to)
        return 0;
    // The product is taken in 64 bits because it can exceed an int. A drag over the whole range in
    // a table of 2000 records gives 200 lines; a share that rounds down to 0 still moves one line.
    const std::int64_t share = std::int64_t{std::abs(to - from)} * recordCount / (kThumbRange * kBarsPerTable);
    const int lines = std::max(static_cast<int>(share), 1);
    return to > from ? lines : -lines;
}

}  // namespace docdesk
