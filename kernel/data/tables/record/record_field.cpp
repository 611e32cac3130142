/*
 * Reads and writes a fixed field at its offset in whatever memory the table addresses at that
 * moment, so the same field works on the own buffer and on lent images.
 */
#include "kernel/data/tables/record/record_field.h"

#include "kernel/data/tables/record/record_buffer.h"

#include <algorithm>
#include <cstring>

namespace core {

FFIELD::FFIELD(FieldTypeCode type, int length, FTABLE& table)
    : type_(type), length_(length < 0 || length > kMaxLength ? 0 : length), table_(table)
{}

char* FFIELD::where() const
{
    return table_.getBufRec().data() + offset_;
}

std::optional<std::span<char>> FFIELD::getData(int) const
{
    return std::span(where(), length_);
}

int FFIELD::getItemLen(int number) const
{
    const auto value = getData(number);
    return value ? static_cast<int>(value->size()) : 0;
}

bool FFIELD::setData(std::string_view bytes, int)
{
    const auto copied = std::min<std::size_t>(bytes.size(), length_);
    // The bytes may overlap the field itself, which memmove allows.
    if (copied > 0)
        std::memmove(where(), bytes.data(), copied);
    // Four bytes in a field of ten leave six zeros, so nothing of a longer old value remains.
    std::memset(where() + copied, 0, length_ - copied);
    return true;
}

}  // namespace core
