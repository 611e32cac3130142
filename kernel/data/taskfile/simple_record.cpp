/*
 * Keeps the pairs of a record in a vector and finds them by a search from the front. Index -1 for
 * an unknown name passes through get() as null, and that is how the readers and deletions handle
 * absence. Typed getters convert the stored text at each call, so nothing but text is kept.
 */
#include "kernel/data/taskfile/simple_record.h"

#include "kernel/data/values/characters.h"
#include "kernel/data/values/date.h"
#include "kernel/data/values/money.h"

#include <algorithm>

namespace core {

SimpleRecord::SimpleRecord(std::initializer_list<SimplePair> pairs)
{
    for (const auto& [name, value] : pairs)
        add(name, value);
}

void SimpleRecord::add(std::string_view name, std::string_view value)
{
    const int index = find(name);
    // A value that is no longer than the old one keeps its place: "12" over "34" stays, while "12"
    // over "1" goes to the end.
    if (index >= 0 && value.size() <= pairs_[index].value.size()) {
        pairs_[index].value = value;
        return;
    }
    // Appended first, as the arguments may be views of the pair that goes.
    addFix(name, value);
    // Appending does not shift the old pair, so the index still fits; for a new name it is -1 and
    // nothing is deleted.
    del_item(index);
}

void SimpleRecord::add(std::string_view name, std::int64_t value)
{
    add(name, std::to_string(value));
}

void SimpleRecord::addFix(std::string_view name, std::string_view value)
{
    pairs_.push_back({std::string(name.substr(0, SimplePair::kMaxNameLength)), std::string(value)});
}

void SimpleRecord::set(const SimpleRecord& other)
{
    // Built aside, so that a record can be set from itself.
    SimpleRecord copy;
    for (const auto& [name, value] : other)
        copy.add(name, value);
    *this = std::move(copy);
}

bool SimpleRecord::del(std::string_view name)
{
    return del_item(find(name));
}

bool SimpleRecord::del_item(int index)
{
    if (!get(index))
        return false;
    pairs_.erase(pairs_.begin() + index);
    return true;
}

std::string SimpleRecord::getStrField(std::string_view name, std::string_view fallback) const
{
    const SimplePair* pair = get(find(name));
    return pair ? pair->value : std::string(fallback);
}

std::int32_t SimpleRecord::asInt(std::string_view name, std::int32_t fallback) const
{
    const SimplePair* pair = get(find(name));
    return pair ? leadingNumber(pair->value) : fallback;
}

Money SimpleRecord::asMoney(std::string_view name) const
{
    return Money(asString(name));
}

OdbDate SimpleRecord::asDate(std::string_view name) const
{
    // A pair with an empty value is present and gives an empty date, not today's.
    return has(name) ? OdbDate(asString(name)) : OdbDate();
}

int SimpleRecord::find(std::string_view name) const
{
    // Cut as addFix() cuts it, so a name of 40 characters finds the pair stored under its first
    // 31.
    const auto found = std::ranges::find(pairs_, name.substr(0, SimplePair::kMaxNameLength), &SimplePair::name);
    return found == pairs_.end() ? -1 : static_cast<int>(found - pairs_.begin());
}

const SimplePair* SimpleRecord::get(int index) const
{
    return index >= 0 && index < getCount() ? &pairs_[index] : nullptr;
}

}  // namespace core
