#pragma once

#include "contracts/table_box.h"
#include "kernel/data/tables/table_flags.h"

#include <deque>

namespace docdesk {

/// The one page of a table that a box shows. It only ever steps through the table's filtered moves, so its cost does
/// not depend on the table's size. After every operation the table stands on the current row.
class TablePager {
public:
    struct Row {
        core::Position position;
        std::string record;
    };

    explicit TablePager(core::DTable& table) : table_(table) {}

    [[nodiscard]] const std::deque<Row>& rows() const { return rows_; }
    [[nodiscard]] int rowCount() const { return static_cast<int>(rows_.size()); }
    [[nodiscard]] int current() const { return current_; }
    [[nodiscard]] int capacity() const { return capacity_; }

    /// At least one row. It takes effect when the page is read again.
    void setCapacity(int rows) { capacity_ = std::max(rows, 1); }

    /// Goes up (below 0) or down by that many records, or to the table's end.
    void moveBy(int lines);
    void GoLine(int row) { moveBy(std::max(std::min(row, rowCount() - 1), 0) - current_); }

    /// Moves the page instead. The focus stays on its record for as long as that is in view.
    void scrollBy(int lines);
    void TopTable();
    void BottomTable();

    /// Reads the page around the table's current record or, when that is gone or filtered out, its nearest neighbour.
    void curTable(contracts::Anchor anchor);

    /// Puts a table that others have moved back on the current row. False when there is none or it is gone.
    bool returnToCurrent();

    /// Lends each cached row to the table in turn, so that its fields and its position are that row's.
    void forEachRow(const std::function<void(int row)>& visit);

private:
    [[nodiscard]] Row readRow();
    [[nodiscard]] bool moved(bool result) const;
    bool UpLine();
    bool DownLine();
    bool findAnchor();
    void readAround(int rowsAbove);
    void clear();

    core::DTable& table_;
    std::deque<Row> rows_;
    int capacity_ = 1;
    int current_ = 0;
};

/// How far a drag of the scroll bar's thumb moves: over the whole bar, a tenth of the table.
[[nodiscard]] int linesForThumbMove(int from, int to, int recordCount);

inline constexpr int kThumbRange = 32767;
inline constexpr int kThumbRest = kThumbRange / 2;

}  // namespace docdesk
