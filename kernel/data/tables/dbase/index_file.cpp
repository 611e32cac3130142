#include "kernel/data/tables/dbase/index_file.h"

#include "kernel/data/tables/dbase/dbase_file.h"
#include "kernel/data/tables/dbase/index_definition.h"
#include "platform/os/byte_order.h"

#include <algorithm>
#include <limits>

namespace core {
namespace {

constexpr std::size_t kLinkSize = 4;

}  // namespace

bool IndexFile::open(std::string_view path)
{
    if (!file_.open(path, FileMode::Read))
        return false;
    // A number and two texts, which only the program that made the index has a use for.
    file_.seek(sizeof(std::int16_t));
    getStr(file_);
    getStr(file_);
    start_ = file_.tell();

    const std::int64_t end = file_.size() - std::int64_t{kLinkSize};
    count_ =
        static_cast<int>(std::clamp<std::int64_t>(end - start_, 0, std::numeric_limits<Position>::max()) / kEntrySize);
    if (const auto root = count_ > 0 ? readExactly(*file_.getHandle(), end, kLinkSize) : std::nullopt)
        root_ = platform::getLittleEndian(*root, 0, kLinkSize);
    return true;
}

std::optional<Position> IndexFile::recordOffsetAt(Position position)
{
    const auto entry = entryAt(position);
    return entry ? std::optional(entry->recordOffset) : std::nullopt;
}

std::optional<Position> IndexFile::find(FilterOperator relation, const RecordOrder& orderOf)
{
    const bool wantsLess = satisfies(-1, relation);
    std::optional<Position> nearest;
    std::int64_t position = root_ - start_;
    // No true descent is longer than the index, but the links of a damaged one may form a cycle.
    for (int stepsLeft = count_; stepsLeft > 0; --stepsLeft) {
        const auto entry = entryAt(position);
        const auto order = entry ? orderOf(entry->recordOffset) : std::nullopt;
        if (!order)
            break;
        const bool fits = satisfies(*order, relation);
        if (fits)
            nearest = static_cast<Position>(position);
        const bool onToGreater = relation == FilterOperator::Equal ? *order < 0 : fits == wantsLess;
        position = (onToGreater ? entry->greater : entry->lesser) - start_;
    }
    return nearest;
}

std::optional<IndexFile::Entry> IndexFile::entryAt(std::int64_t position)
{
    if (position < 0 || position > lastPosition() || position % kEntrySize != 0)
        return std::nullopt;
    const auto bytes = readExactly(*file_.getHandle(), start_ + position, kEntrySize);
    if (!bytes)
        return std::nullopt;
    const auto link = [&](std::size_t index) {
        return platform::getLittleEndian(*bytes, index * kLinkSize, kLinkSize);
    };
    return Entry{static_cast<Position>(link(0)), link(1), link(2)};
}

}  // namespace core
