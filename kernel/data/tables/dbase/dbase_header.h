#pragma once

#include "kernel/data/values/field_type.h"

#include <optional>
#include <vector>

namespace core {

class OdbDate;

/// 'N', 'D' or, for every other type, 'C'.
[[nodiscard]] char getDBFType(FieldTypeCode type);

struct DbaseColumn {
    static constexpr std::size_t kMaxName = 11;

    std::string name;
    char letter = 'C';
    int length = 0;

    [[nodiscard]] FieldTypeCode type() const;
};

/// What a dBASE III file holds ahead of its records, but for their number.
struct DbaseHeader {
    static constexpr int kFixedSize = 32;
    static constexpr int kCountOffset = 4;
    static constexpr int kCountSize = 4;

    int length = 0;
    int recordLength = 0;  ///< With the deletion flag.
    std::vector<DbaseColumn> columns;

    /// Nothing when the format cannot hold such columns.
    [[nodiscard]] static std::optional<DbaseHeader> forColumns(std::vector<DbaseColumn> columns);

    /// The length of the whole header, by its first kFixedSize bytes.
    [[nodiscard]] static int lengthOf(std::string_view start);

    /// Takes the whole header. Nothing when its columns do not add up to its records.
    [[nodiscard]] static std::optional<DbaseHeader> parse(std::string_view bytes);

    /// A file without records.
    [[nodiscard]] std::string bytes(const OdbDate& created) const;
};

}  // namespace core
