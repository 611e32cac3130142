#pragma once

#include "kernel/data/tables/table_flags.h"
#include "kernel/data/values/field_type.h"

#include <span>
#include <string>
#include <vector>

namespace core {

class DField;

inline constexpr int kMaxSegments = 119;

/// How the record manager orders a segment's bytes.
enum class KeyType : std::uint8_t {
    String = 0,
    Integer = 1,
    Float = 2,
    Date = 3,
    Time = 4,
    Money = 6,
    ZString = 11,
    Autoincrement = 15,  ///< An integer that the record manager assigns when it is 0.
};

/// A fixed field, or a part of one.
struct KeySegment {
    DField* field = nullptr;
    int offset = 0;  ///< Within the field.
    int length = 0;
    KeyFlags flags = KeyFlags::Unique;  ///< Its own and its key's.
    KeyType type = KeyType::String;
};

struct TableKey {
    std::string title;
    KeyFlags flags = KeyFlags::Unique;
    std::vector<KeySegment> segments;
};

[[nodiscard]] KeyType SegmentType(FieldTypeCode type);

/// How many segments a record file with such pages can have.
[[nodiscard]] int maxSegment(int pageSize);

/// A table's structure as the record manager wants it for creating a file.
struct CreationBlock {
    int recordLength = 0;
    int pageSize = 0;
    bool variableLength = false;
    bool keyOnly = false;
    std::span<const TableKey> keys;

    /// 16 bytes for the file, then 16 for each segment.
    [[nodiscard]] std::string bytes() const;
};

}  // namespace core
