/*
 * Turns a table's keys into what the record manager needs for creating a file. SegmentType() picks
 * a segment's ordering from its field's type, and maxSegment() gives the segment limit for a page
 * size. CreationBlock::bytes() then writes one entry for the file and one for each segment, key
 * after key.
 */
#include "kernel/data/tables/table_key.h"

#include "kernel/data/values/field.h"
#include "platform/os/byte_order.h"

namespace core {
namespace {

constexpr std::size_t kEntrySize = 16;
constexpr std::uint32_t kVariableLengthFile = 0x01;
constexpr std::uint32_t kKeyOnlyFile = 0x10;

std::string entry(std::uint32_t first, std::uint32_t second, std::uint32_t third, std::uint32_t atTen)
{
    std::string bytes = platform::littleEndian(first, 2) + platform::littleEndian(second, 2) +
                        platform::littleEndian(third, 2) + platform::littleEndian(0, 4) +
                        platform::littleEndian(atTen, 2);
    bytes.resize(kEntrySize);
    return bytes;
}

}  // namespace

KeyType SegmentType(FieldTypeCode type)
{
    switch (type) {
    case FT_SHORT:
    case FT_LONG:
        return KeyType::Integer;
    case FT_STRING:
        return KeyType::ZString;
    case FT_MONEY:
        return KeyType::Money;
    case FT_DATE:
        return KeyType::Date;
    case FT_FLOAT:
        return KeyType::Float;
    case FT_TIME:
        return KeyType::Time;
    default:
        return KeyType::String;
    }
}

int maxSegment(int pageSize)
{
    // The first row whose page size is not exceeded applies, so the rows must stay sorted: 1024
    // gives 23, 1025 gives 24, and 4096 falls through to kMaxSegments.
    constexpr struct {
        int pageSize, segments;
    } kLimits[] = {{512, 8}, {1024, 23}, {1536, 24}, {3584, 54}};
    for (const auto& limit : kLimits) {
        if (pageSize <= limit.pageSize)
            return limit.segments;
    }
    return kMaxSegments;
}

std::string CreationBlock::bytes() const
{
    std::string block = entry(recordLength, pageSize, keys.size(),
                              (variableLength ? kVariableLengthFile : 0) | (keyOnly ? kKeyOnlyFile : 0));
    for (const TableKey& key : keys) {
        for (const KeySegment& segment : key.segments) {
            // Segmented means that the key goes on in the next entry. Only the last segment lacks
            // it, which marks where the key ends.
            const KeyFlags flags =
                &segment == &key.segments.back() ? segment.flags : segment.flags | KeyFlags::Segmented;
            // Positions count from 1: offset 2 within a field at offset 4 is written as 7.
            block += entry(segment.field->getOffset() + segment.offset + 1, segment.length,
                           static_cast<std::uint32_t>(flags), static_cast<std::uint32_t>(segment.type));
        }
    }
    return block;
}

}  // namespace core
