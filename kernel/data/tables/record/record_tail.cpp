/*
 * Packs numbered values of varying length one after another in the tail of the record buffer and
 * edits them there. Lookups step from length word to length word up to getLen(); edits that resize
 * the list finish in endListAt(), which sets the terminator and the used length together. Once new
 * record bytes are in the buffer, updateData() or fixDataLen() has to run first, since those steps
 * trust the length words. A span from getData() points into the buffer, so a later edit can leave
 * it stale.
 */
#include "kernel/data/tables/record/record_tail.h"

#include "kernel/data/tables/record/record_buffer.h"
#include "platform/os/byte_order.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace core {
namespace {

constexpr FieldTypeCode kTailType{10};
constexpr int kWord = 2;
constexpr int kItemHead = 2 * kWord;
constexpr int kMaxLengthWord = 4096;

int wordAt(const char* bytes)
{
    return static_cast<int>(platform::getLittleEndian({bytes, kWord}, 0, kWord));
}

void putWord(char* bytes, int value)
{
    platform::littleEndian(value, kWord).copy(bytes, kWord);
}

// The length word does not count itself: the data "abc" with its number gives the word 5 and an
// item of 7 bytes.
int itemSize(const char* item)
{
    return kWord + wordAt(item);
}

int itemNumber(const char* item)
{
    return static_cast<std::int16_t>(wordAt(item + kWord));
}

}  // namespace

FFIELDvar::FFIELDvar(int capacity, FTABLE& table)
    : FFIELD(kTailType, kEmptyLength, table), initialCapacity_(std::max(capacity, kEmptyLength))
{}

int FFIELDvar::getMaxLen() const
{
    return std::max(initialCapacity_, getFT().getLenBuf() - getOffset());
}

std::optional<std::span<char>> FFIELDvar::getData(int number) const
{
    const auto item = findItem(number);
    if (!item)
        return std::nullopt;
    return room().subspan(*item + kItemHead, itemSize(where() + *item) - kItemHead);
}

bool FFIELDvar::setData(std::string_view bytes, int number)
{
    if (bytes.size() > kMaxLengthWord - kWord)
        return false;

    // The bytes may lie in this very buffer, which is about to move.
    const std::string value(bytes);
    const auto old = getData(number);
    if (old && old->size() == value.size()) {
        std::ranges::copy(value, old->begin());
        return true;
    }

    const int newSize = kItemHead + static_cast<int>(value.size());
    // Taken before reserve(): a buffer that grows can move and leave `old` dangling.
    const int oldSize = old ? kItemHead + static_cast<int>(old->size()) : 0;
    // Must precede delData(), or a refusal would lose the old value.
    if (!reserve(getLen() - oldSize + newSize))
        return false;
    delData(number);

    const int offset = getLen() - kEmptyLength;
    putWord(where() + offset, newSize - kWord);
    putWord(where() + offset + kWord, number);
    std::ranges::copy(value, where() + offset + kItemHead);
    endListAt(offset + newSize);
    return true;
}

void FFIELDvar::delData(int number)
{
    const auto offset = findItem(number);
    if (!offset)
        return;
    char* item = where() + *offset;
    const int size = itemSize(item);
    // The bytes behind the item, without the terminator. With two 7-byte items the used length is
    // 16; deleting the first moves 16 - 2 - 0 - 7 = 7 bytes down and leaves a used length of 9.
    const int following = getLen() - kEmptyLength - *offset - size;
    std::memmove(item, item + size, following);
    endListAt(*offset + following);
}

void FFIELDvar::clearAll()
{
    endListAt(0);
}

std::vector<int> FFIELDvar::itemNumbers() const
{
    std::vector<int> numbers;
    for (int offset = 0; offset < getLen() - kEmptyLength; offset += itemSize(where() + offset))
        numbers.push_back(itemNumber(where() + offset));
    return numbers;
}

void FFIELDvar::updateData()
{
    setLen(calcDataLen({room().data(), room().size()}));
}

int FFIELDvar::fixDataLen(int length)
{
    const int limit = std::min({length, kMaxLengthWord, static_cast<int>(room().size())}) - kEmptyLength;
    int kept = 0;
    // An item is kept only if more than its head fits. With length 12 and a first item whose word
    // is 20, the limit is 10: the item shrinks from 22 bytes to 10, its word becomes 8, and the
    // used length is 12.
    while (limit - kept > kItemHead && wordAt(where() + kept) >= kWord) {
        const int size = std::min(itemSize(where() + kept), limit - kept);
        putWord(where() + kept, size - kWord);
        kept += size;
    }
    endListAt(kept);
    return getLen();
}

int FFIELDvar::calcDataLen(std::string_view tail)
{
    const int limit = static_cast<int>(tail.size()) - kEmptyLength;
    int used = 0;
    while (used + kItemHead <= limit) {
        const int lengthWord = wordAt(tail.data() + used);
        // A word below 2 is the terminator or too short to cover the number. The last test keeps
        // an item from reaching into the terminator's place.
        if (lengthWord < kWord || lengthWord > kMaxLengthWord || used + kWord + lengthWord > limit)
            break;
        used += kWord + lengthWord;
    }
    return used + kEmptyLength;
}

std::span<char> FFIELDvar::room() const
{
    return getFT().getBufRec().subspan(getOffset());
}

std::optional<int> FFIELDvar::findItem(int number) const
{
    for (int offset = 0; offset < getLen() - kEmptyLength; offset += itemSize(where() + offset)) {
        if (itemNumber(where() + offset) == number)
            return offset;
    }
    return std::nullopt;
}

bool FFIELDvar::reserve(int usedLength)
{
    if (getFT().isLent())
        return getFT().getLenRec() + usedLength <= std::ssize(getFT().getBufRec());
    const int shortfall = usedLength - kEmptyLength - getMaxLen();
    return shortfall <= 0 || getFT().updateBuffer(std::max(shortfall, FTABLE::kGrowthStep));
}

void FFIELDvar::endListAt(int offset)
{
    putWord(where() + offset, 0);
    setLen(offset + kEmptyLength);
}

}  // namespace core
