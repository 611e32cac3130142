/*
 * Translates between a table's columns and the bytes of a dBASE III header. For a new file,
 * forColumns() works out the sizes and checks them, and bytes() writes the result. For an existing
 * one, the caller passes the first 32 bytes to lengthOf(), reads that many and gives them to
 * parse(). The number of records is written as 0 and otherwise left to the caller.
 */
#include "kernel/data/tables/dbase/dbase_header.h"

#include "kernel/data/values/characters.h"
#include "kernel/data/values/date.h"
#include "platform/os/byte_order.h"

#include <algorithm>

namespace core {
namespace {

constexpr char kVersion = 3;
constexpr std::size_t kLengthOffset = 8;
constexpr std::size_t kRecordLengthOffset = 10;
constexpr int kLargestWord = 0xFFFF;

constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kLetterOffset = 11;
constexpr std::size_t kColumnLengthOffset = 16;
constexpr int kLongestColumn = 255;

// Other programs write only the first of these bytes.
constexpr std::string_view kEndOfDescriptors{"\x0D\0", 2};

int recordLengthOf(const std::vector<DbaseColumn>& columns)
{
    // The 1 is the deletion flag, so columns of 10 and 8 give a record of 19 bytes.
    int length = 1;
    for (const DbaseColumn& column : columns)
        length += column.length;
    return length;
}

std::string padded(std::string_view bytes, std::size_t size)
{
    // Longer input is cut at the size, and shorter input is followed by zeros.
    std::string filled(size, '\0');
    bytes.copy(filled.data(), size);
    return filled;
}

DbaseColumn parseDescriptor(std::string_view descriptor)
{
    const std::string_view name = untilZero(descriptor.substr(0, DbaseColumn::kMaxName));
    // Without a blank in the name, find() gives npos and the name is kept whole.
    return {std::string(name.substr(0, name.find(' '))), descriptor[kLetterOffset],
            static_cast<int>(platform::getLittleEndian(descriptor, kColumnLengthOffset, 1))};
}

}  // namespace

char getDBFType(FieldTypeCode type)
{
    return type == FT_DBF_NUMERIC ? 'N' : type == FT_DBF_DATE ? 'D' : 'C';
}

FieldTypeCode DbaseColumn::type() const
{
    return letter == 'N' ? FT_DBF_NUMERIC : letter == 'D' ? FT_DBF_DATE : FT_DBF_CHAR;
}

std::optional<DbaseHeader> DbaseHeader::forColumns(std::vector<DbaseColumn> columns)
{
    // Two columns take 32 + 64 + 2 = 98 bytes.
    const int length = static_cast<int>(kFixedSize + kDescriptorSize * columns.size() + kEndOfDescriptors.size());
    const int recordLength = recordLengthOf(columns);
    const auto isTooLong = [](const DbaseColumn& column) { return column.length > kLongestColumn; };
    // The header stores both lengths in two bytes each and a column's length in one, so a larger
    // value would be cut when written.
    if (columns.empty() || std::max(length, recordLength) > kLargestWord || std::ranges::any_of(columns, isTooLong))
        return std::nullopt;
    return DbaseHeader{length, recordLength, std::move(columns)};
}

int DbaseHeader::lengthOf(std::string_view start)
{
    return static_cast<int>(platform::getLittleEndian(start, kLengthOffset, 2));
}

std::optional<DbaseHeader> DbaseHeader::parse(std::string_view bytes)
{
    if (bytes.size() < kFixedSize)
        return std::nullopt;
    DbaseHeader header{static_cast<int>(bytes.size()),
                       static_cast<int>(platform::getLittleEndian(bytes, kRecordLengthOffset, 2))};
    bytes.remove_prefix(kFixedSize);
    // Fewer than 32 remaining bytes end the loop too, so a header without an end mark is not read
    // past its end.
    for (; bytes.size() >= kDescriptorSize && bytes[0] != kEndOfDescriptors[0]; bytes.remove_prefix(kDescriptorSize))
        header.columns.push_back(parseDescriptor(bytes));
    // The sum starts at 1, so a stated record length of 0 is refused here, before DbaseFile
    // divides by it.
    if (header.recordLength != recordLengthOf(header.columns))
        return std::nullopt;
    return header;
}

std::string DbaseHeader::bytes(const OdbDate& created) const
{
    const std::string start{kVersion, static_cast<char>(created.year() % 100), static_cast<char>(created.month()),
                            static_cast<char>(created.day())};
    // The version and date fill 4 bytes, which puts the count at offset 4, the header length at 8
    // and the record length at 10, where the readers look for them.
    std::string file = padded(start + platform::littleEndian(0, kCountSize) + platform::littleEndian(length, 2) +
                                  platform::littleEndian(recordLength, 2),
                              kFixedSize);
    // The first field follows the deletion flag, so columns of 10 and 8 start at 1 and 11.
    int offset = 1;
    for (const DbaseColumn& column : columns) {
        file += padded(padded(column.name, DbaseColumn::kMaxName) + column.letter + platform::littleEndian(offset, 4) +
                           platform::littleEndian(column.length, 1),
                       kDescriptorSize);
        offset += column.length;
    }
    return file.append(kEndOfDescriptors);
}

}  // namespace core
