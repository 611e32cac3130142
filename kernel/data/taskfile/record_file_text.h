#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace core {

/// The bytes of a record file, cut into the parts that an edit treats differently.
struct RecordFileText {
    struct Record {
        std::string numberLine;
        std::string body;  ///< Every line up to the next record, exactly as it is stored.
    };

    explicit RecordFileText(std::string_view text);

    [[nodiscard]] std::string joined() const;

    /// The number in the count line; 0 without one.
    [[nodiscard]] std::int64_t count() const;

    /// Does nothing to a file without a section line.
    void setCount(std::int64_t count);

    void append(std::int64_t number, std::string body);

    std::string head;  ///< Up to the end of the section line; empty without one.
    std::string storedCount;
    std::string preamble;  ///< Whatever else precedes the first record.
    std::vector<Record> records;
};

}  // namespace core
