#pragma once

#include "kernel/data/io/file_device.h"
#include "kernel/data/tables/filters/condition.h"
#include "kernel/data/tables/table_flags.h"

#include <functional>

namespace core {

/// A read-only index of a dBASE table: entries in key order that also form a search tree.
/// An entry's position is its offset from the first one.
class IndexFile {
public:
    static constexpr Position kEntrySize = 12;

    /// How the record at a file offset sorts against the key sought; nothing when it cannot be read.
    using RecordOrder = std::function<std::optional<int>(Position recordOffset)>;

    [[nodiscard]] bool open(std::string_view path);

    /// Negative when there are no entries.
    [[nodiscard]] Position lastPosition() const { return (count_ - 1) * kEntrySize; }

    /// Nothing when no entry is at that position.
    [[nodiscard]] std::optional<Position> recordOffsetAt(Position position);

    /// The position of the entry nearest to the key among those whose records stand in that relation to it.
    [[nodiscard]] std::optional<Position> find(FilterOperator relation, const RecordOrder& orderOf);

private:
    struct Entry {
        Position recordOffset;
        std::uint32_t lesser;
        std::uint32_t greater;
    };

    [[nodiscard]] std::optional<Entry> entryAt(std::int64_t position);

    FILE_DEVICE file_;
    std::int64_t start_ = 0;
    int count_ = 0;
    std::uint32_t root_ = 0;
};

}  // namespace core
