// Choosing among a table's keys.

#include "kernel/data/tables/table.h"

#include <algorithm>

namespace core {
namespace {

constexpr int kMaxKeyLength = 255;

int segmentCount(std::span<const TableKey> keys)
{
    int count = 0;
    for (const TableKey& key : keys)
        count += static_cast<int>(key.segments.size());
    return count;
}

}  // namespace

bool DTable::setIndex(int key)
{
    // The check comes before the assignment, so a refused key leaves the current one in place and
    // its reason in the status.
    if (getKeySeg(key) < 0)
        return false;
    currentKey_ = key;
    return true;
}

std::vector<std::string> DTable::getKeyNames() const
{
    std::vector<std::string> titles;
    for (const TableKey& key : keys_)
        titles.push_back(key.title);
    return titles;
}

int DTable::getSgmNum() const
{
    return segmentCount(keys_);
}

const TableKey* DTable::getKeySpec(int key) const
{
    return key >= 0 && key < getKeyCount() ? &keys_[key] : nullptr;
}

int DTable::getKeySeg(int key)
{
    // The first test is against the number of segments, not of keys. With two keys of 2 and 1
    // segments, key 2 is NoSuchKey and key 3 is BadKeyNumber.
    if (key < 0 || key >= getSgmNum())
        report(TableStatus::BadKeyNumber);
    else if (std::ranges::any_of(keys_, [](const TableKey& each) { return each.segments.empty(); }))
        report(TableStatus::BadKeySpecification);
    else
        report(key < getKeyCount() ? TableStatus::Ok : TableStatus::NoSuchKey);
    // The result is the index of the key's first segment among those of all keys: in the same
    // example key 0 gives 0 and key 1 gives 2.
    return retcode() ? segmentCount(std::span(keys_).first(key)) : -1;
}

int DTable::getLenKey() const
{
    int length = 0;
    if (const TableKey* key = getKeySpec(currentKey_)) {
        for (const KeySegment& segment : key->segments)
            length += segment.length;
    }
    return std::min(length, kMaxKeyLength);
}

std::string DTable::getBufKey() const
{
    std::string value;
    if (const TableKey* key = getKeySpec(currentKey_)) {
        const std::string_view record = recordImage();
        for (const KeySegment& segment : key->segments) {
            const std::size_t start = segment.field->getOffset() + segment.offset;
            // substr() throws when it starts beyond the end, so the start is clamped. A record too
            // short for a segment adds fewer bytes or none.
            value += record.substr(std::min(start, record.size()), segment.length);
        }
    }
    return value;
}

}  // namespace core
