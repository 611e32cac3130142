#pragma once

#include "kernel/data/tables/table_flags.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace core {

/// Record images in an order, each also reachable by a position that it keeps for life and that is never reused.
class RowList {
public:
    [[nodiscard]] int size() const { return static_cast<int>(order_.size()); }
    [[nodiscard]] std::string& image(int index) { return rowAt(order_[index]).image; }
    [[nodiscard]] const std::string& image(int index) const { return rowAt(order_[index]).image; }
    [[nodiscard]] Position position(int index) const { return order_[index]; }

    /// -1 when no row has that position.
    [[nodiscard]] int indexOf(Position position);

    /// The index of the first row that fails a test which all rows before it pass.
    template <class Test>
    [[nodiscard]] int partitionPoint(Test passes)
    {
        const auto found = std::ranges::partition_point(order_, [&](Position row) { return passes(rowAt(row).image); });
        return static_cast<int>(found - order_.begin());
    }

    void insert(int index, std::string image);
    void erase(int index);
    void move(int from, int to);
    void clear();

    /// Equal rows keep their order.
    void sort(const std::function<bool(std::string&, std::string&)>& isLess);

private:
    static constexpr int kGone = -1;

    struct Row {
        std::string image;
        int index = kGone;
        std::uint64_t era = 0;  // the index is right while no row has moved since this era
    };

    // Rows live in blocks by position, so that finding one touches little memory however many there are. A block
    // whose rows are all gone is released.
    static constexpr int kBlockRows = 64;
    struct Block {
        std::array<Row, kBlockRows> rows;
        int live = 0;
    };

    [[nodiscard]] Row* find(Position position) const;
    [[nodiscard]] Row& rowAt(Position position) const { return *find(position); }
    void learnIndex(Row& row, int index) const;

    /// The rows from that index on may have moved.
    void reorderedFrom(int index);

    std::vector<std::unique_ptr<Block>> blocks_;  // the first holds the position after firstPosition_
    std::vector<Position> order_;
    int numbered_ = 0;       // so many rows at the front know their index; the rest learn it when asked for
    std::uint64_t era_ = 1;  // grows whenever rows move
    Position firstPosition_ = 0;
    Position lastPosition_ = 0;
};

}  // namespace core
