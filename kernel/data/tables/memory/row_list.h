#pragma once

#include "kernel/data/tables/table_flags.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace core {

/// Record images in an order, each also reachable by a position that it keeps for life and that is never reused.
class RowList {
public:
    [[nodiscard]] int size() const { return static_cast<int>(order_.size()); }
    [[nodiscard]] std::string& image(int index) { return order_[index]->image; }
    [[nodiscard]] const std::string& image(int index) const { return order_[index]->image; }
    [[nodiscard]] Position position(int index) const { return order_[index]->position; }

    /// -1 when no row has that position.
    [[nodiscard]] int indexOf(Position position);

    /// The index of the first row that fails a test which all rows before it pass.
    template <class Test>
    [[nodiscard]] int partitionPoint(Test passes)
    {
        const auto found = std::ranges::partition_point(order_, [&](Row* row) { return passes(row->image); });
        return static_cast<int>(found - order_.begin());
    }

    void insert(int index, std::string image);
    void erase(int index);
    void move(int from, int to);
    void clear();

    /// Equal rows keep their order.
    void sort(const std::function<bool(std::string&, std::string&)>& isLess);

private:
    struct Row {
        std::string image;
        Position position;
        int index;
    };

    void reorderedFrom(int index);

    std::unordered_map<Position, Row> rows_;
    std::vector<Row*> order_;
    int numbered_ = 0;  // so many rows at the front know their index; the rest learn it when asked for
    Position lastPosition_ = 0;
};

}  // namespace core
