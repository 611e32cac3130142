/*
 * Checks a creation block and turns it into a FileSpec, and builds the stat reply from the block
 * kept there. readCreationBlock reads the fixed part, then walks the 16-byte segment entries,
 * passing each to readSegment and joining chained ones into a key. The first rule broken decides
 * the status returned. statReply depends on the trimmed block that is stored only once every check
 * has passed.
 */
#include "platform/records/file_spec.h"

#include "platform/os/byte_order.h"
#include "platform/records/btrcall.h"

#include <algorithm>

namespace records {
namespace {

constexpr std::size_t kSpecSize = 16;
constexpr std::size_t kSegmentSize = 16;
constexpr int kMaxKeyLength = 255;
constexpr int kSmallestPage = 512;
constexpr int kLargestPage = 65536;

struct SegmentField {
    static constexpr std::size_t kPosition = 0, kLength = 2, kFlags = 4, kType = 10;
};
struct SpecField {
    static constexpr std::size_t kRecordLength = 0, kPageSize = 2, kKeys = 4, kRecords = 6, kFileFlags = 10;
};

bool fitsLength(int type, int length)
{
    switch (type) {
    case key_type::kInteger:
    case key_type::kAutoIncrement:
    case key_type::kUnsignedBinary:
        return length == 1 || length == 2 || length == 4 || length == 8;
    case key_type::kFloat:
        return length == 4 || length == 8;
    // appendOrdered takes a date apart by fixed byte positions and a time as exactly four bytes,
    // so no other length is let through.
    case key_type::kDate:
    case key_type::kTime:
        return length == 4;
    case key_type::kString:
    case key_type::kDecimal:
    case key_type::kZString:
        return true;
    default:
        return false;
    }
}

/// Old-style segments without an extended type are bytes, or unsigned numbers when marked binary.
int typeOf(int flags, int extendedType)
{
    // The extended type wins even when the binary flag is set as well.
    if (flags & key_flag::kExtendedType)
        return extendedType;
    return flags & key_flag::kBinary ? key_type::kUnsignedBinary : key_type::kString;
}

// The entry must hold a full 16 bytes, which readCreationBlock checks first. The segment is filled
// before it is checked, so its contents count only when the status is kOk.
int readSegment(std::string_view entry, int recordLength, Segment& segment)
{
    const int position = platform::getLittleEndianWord(entry, SegmentField::kPosition);
    segment.length = platform::getLittleEndianWord(entry, SegmentField::kLength);
    segment.flags = platform::getLittleEndianWord(entry, SegmentField::kFlags);
    segment.type = typeOf(segment.flags, static_cast<unsigned char>(entry[SegmentField::kType]));
    segment.offset = position - 1;
    if (segment.length < 1 || segment.length > kMaxKeyLength)
        return status::kInvalidKeyLength;
    // Positions count from 1. In a 10-byte record a 4-byte segment may start at position 7, as 6 +
    // 4 = 10, but not at 8.
    if (position < 1 || segment.offset + segment.length > recordLength)
        return status::kInvalidKeyPosition;
    // Tells a wrong length from an unknown type. An integer of length 3 is a length error because
    // length 1 would fit; float, date and time never accept length 1 and so are named here.
    if (!fitsLength(segment.type, segment.length))
        return fitsLength(segment.type, 1) || segment.type == key_type::kFloat || segment.type == key_type::kDate ||
                       segment.type == key_type::kTime
                   ? status::kInvalidKeyLength
                   : status::kInvalidKeyType;
    return status::kOk;
}

}  // namespace

bool Key::isAutoIncrement() const
{
    return segments.size() == 1 && segments.front().type == key_type::kAutoIncrement;
}

bool FileSpec::isVariable() const
{
    return (fileFlags & file_flag::kVariable) != 0;
}

int FileSpec::segmentCount() const
{
    int count = 0;
    for (const Key& key : keys)
        count += static_cast<int>(key.segments.size());
    return count;
}

// The limit covers the segments of all keys together and steps up with the page: 1536 gives 24,
// 2048 gives 54, and anything above 3584 gives kMaxSegments.
int maxSegments(int pageSize)
{
    if (pageSize <= 512)
        return 8;
    if (pageSize <= 1024)
        return 23;
    if (pageSize <= 1536)
        return 24;
    if (pageSize <= 3584)
        return 54;
    return kMaxSegments;
}

int readCreationBlock(std::string_view block, FileSpec& spec)
{
    if (block.size() < kSpecSize)
        return status::kBufferTooShort;
    // Keys are appended below, so those of an earlier call must go first. An error from here on
    // leaves spec partly filled.
    spec = {};
    spec.recordLength = platform::getLittleEndianWord(block, SpecField::kRecordLength);
    spec.pageSize = platform::getLittleEndianWord(block, SpecField::kPageSize);
    spec.fileFlags = platform::getLittleEndianWord(block, SpecField::kFileFlags);
    const int keyCount = platform::getLittleEndianWord(block, SpecField::kKeys);
    if (spec.recordLength < 1 || spec.recordLength > kMaxRecordLength)
        return status::kInvalidRecordLength;
    // Pages come in multiples of 512: 1536 passes, 1000 does not.
    if (spec.pageSize < kSmallestPage || spec.pageSize > kLargestPage || spec.pageSize % kSmallestPage != 0)
        return status::kPageSizeError;
    // Each key has at least one segment, so more keys than segments allowed can be refused before
    // any entry is read.
    if (keyCount > kMaxSegments)
        return status::kTooManySegments;

    std::size_t offset = kSpecSize;
    for (int number = 0; number < keyCount; ++number) {
        Key key;
        bool more = true;
        while (more) {
            if (offset + kSegmentSize > block.size())
                return status::kBufferTooShort;
            // The current key is not in spec.keys yet, so its segments are added to the count.
            // With a 512-byte page the ninth segment is refused.
            if (spec.segmentCount() + static_cast<int>(key.segments.size()) >= maxSegments(spec.pageSize))
                return status::kTooManySegments;
            Segment segment;
            if (const int result = readSegment(block.substr(offset, kSegmentSize), spec.recordLength, segment))
                return result;
            offset += kSegmentSize;
            // The segmented flag says that the next entry belongs to the same key; the first entry
            // without it ends the key.
            more = (segment.flags & key_flag::kSegmented) != 0;
            key.length += segment.length;
            key.segments.push_back(segment);
        }
        // A key's nature is that of its first segment.
        key.duplicates = (key.segments.front().flags & key_flag::kDuplicates) != 0;
        key.modifiable = (key.segments.front().flags & key_flag::kModifiable) != 0;
        // Each segment may fit on its own and the key still be too long: 200 + 100 = 300 exceeds
        // 255.
        if (key.length > kMaxKeyLength)
            return status::kInvalidKeyLength;
        // An auto-increment segment must be the whole key, and the key must be unique.
        if (std::any_of(key.segments.begin(), key.segments.end(),
                        [](const Segment& s) { return s.type == key_type::kAutoIncrement; }) &&
            (key.segments.size() != 1 || key.duplicates))
            return status::kInvalidKeyType;
        spec.keys.push_back(std::move(key));
    }
    if ((spec.fileFlags & file_flag::kKeyOnly) && spec.keys.size() != 1)
        return status::kInvalidKeyNumber;
    // offset now stands just past the last segment read, so trailing bytes are dropped. Two keys
    // with three segments between them keep 16 + 48 = 64 bytes.
    spec.creationBlock = std::string(block.substr(0, offset));
    return status::kOk;
}

// The record count takes the four bytes from 6 up to the file flags at 10; the rest is returned as
// the creator gave it.
std::string statReply(const FileSpec& spec, std::uint32_t records)
{
    std::string reply = spec.creationBlock;
    platform::putLittleEndian(reply, SpecField::kRecords, records, 4);
    return reply;
}

}  // namespace records
