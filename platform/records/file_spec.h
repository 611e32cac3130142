#pragma once

// The structure of a record file: the creation block that makes it, and the stat reply that describes it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace records {

struct Segment {
    int offset = 0;  ///< From 0.
    int length = 0;
    int flags = 0;
    int type = 0;  ///< The extended key type this segment is compared by.
};

struct Key {
    std::vector<Segment> segments;
    bool duplicates = false;
    bool modifiable = false;
    int length = 0;  ///< Of all its segments.

    [[nodiscard]] bool isAutoIncrement() const;
};

struct FileSpec {
    int recordLength = 0;  ///< The fixed part.
    int pageSize = 0;
    int fileFlags = 0;
    std::vector<Key> keys;
    std::string creationBlock;  ///< As the creator gave it, trimmed to its segments.

    [[nodiscard]] bool isVariable() const;
    [[nodiscard]] int segmentCount() const;
};

/// Reads a creation block: a 16-byte file specification and 16 bytes per segment. A status; 0 fills `spec`.
[[nodiscard]] int readCreationBlock(std::string_view block, FileSpec& spec);

/// The stat reply: the file specification with the number of records, then the segments. Its length is
/// 16 + 16 x segments.
[[nodiscard]] std::string statReply(const FileSpec& spec, std::uint32_t records);

/// The most segments that a page size allows.
[[nodiscard]] int maxSegments(int pageSize);

}  // namespace records
