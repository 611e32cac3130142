/*
 * Evaluates a user's document filter, a flat list of conditions and connectors whose levels stand
 * for brackets. The check() overloads differ in how a single condition is tested: against a
 * record's values, against a file's text, or by the caller's function. All of them end in
 * Evaluation, which walks the list once and skips conditions that can no longer change the result.
 */
#include "kernel/data/tables/filters/log_filter.h"

#include "kernel/data/io/io_device.h"
#include "kernel/data/taskfile/simple_record.h"
#include "kernel/data/text/text.h"
#include "kernel/data/values/date.h"
#include "kernel/data/values/money.h"

#include <algorithm>
#include <array>

namespace core {
namespace {

class Evaluation {
public:
    Evaluation(const LogFilter& filter, const std::function<bool(const LogAtom&)>& holds)
        : filter_(filter), holds_(holds)
    {}

    // Evaluates lines from the current one until the level drops below `level`. In "A and B or C"
    // a false A meets And, so the rest is skipped and the result is false; a true A moves on to "B
    // or C". A filter with nothing but its End line holds.
    bool group(int level)
    {
        while (!atEnd()) {
            // A deeper line opens a bracket, whose result then counts as one condition.
            const bool value = next().level > level ? group(next().level) : holds_(take());
            if (!isWithin(level))
                return value;
            if (take().code == (value ? LogCode::Or : LogCode::And)) {
                while (isWithin(level))
                    take();
                return value;
            }
        }
        return true;
    }

private:
    // The last line is the closing End and is not evaluated.
    [[nodiscard]] bool atEnd() const { return index_ >= filter_.getCount() - 1; }
    [[nodiscard]] bool isWithin(int level) const { return !atEnd() && next().level >= level; }
    [[nodiscard]] const LogAtom& next() const { return *filter_.at(index_); }
    const LogAtom& take() { return *filter_.at(index_++); }

    const LogFilter& filter_;
    const std::function<bool(const LogAtom&)>& holds_;
    int index_ = 0;
};

std::strong_ordering compareValues(const SimpleRecord& record, const LogAtom& atom)
{
    switch (atom.kind) {
    case LogAtom::kDate:
        return record.asDate(atom.field) <=> OdbDate(atom.value);
    case LogAtom::kMoney:
    // Numbers must not be compared as text, where "10" comes before "9".
    case LogAtom::kNumber:
        return record.asMoney(atom.field) <=> Money(atom.value);
    case LogAtom::kText:
        return record.asString(atom.field) <=> atom.value;
    default:
        return std::strong_ordering::equal;
    }
}

/// A search without a field looks through every value of the document.
bool contains(const SimpleRecord& record, const LogAtom& atom)
{
    // Both sides are stripped, so "ab-12" is found in "AB 12". A pattern with nothing left after
    // stripping is found in any value.
    const std::string pattern = getStripStr(atom.value);
    const auto holdsPattern = [&](std::string_view value) {
        return getStripStr(value).find(pattern) != std::string::npos;
    };
    if (!atom.field.empty())
        return holdsPattern(record.asString(atom.field));
    return std::ranges::any_of(record, [&](const SimplePair& pair) { return holdsPattern(pair.value); });
}

bool holdsIn(const SimpleRecord& record, const LogAtom& atom)
{
    switch (atom.code) {
    case LogCode::Equal:
        return compareValues(record, atom) == 0;
    case LogCode::NotEqual:
        return compareValues(record, atom) != 0;
    case LogCode::GreaterOrEqual:
        return compareValues(record, atom) >= 0;
    case LogCode::LessOrEqual:
        return compareValues(record, atom) <= 0;
    case LogCode::Greater:
        return compareValues(record, atom) > 0;
    case LogCode::Less:
        return compareValues(record, atom) < 0;
    case LogCode::Contains:
        return contains(record, atom);
    default:
        return true;
    }
}

// Expects a pattern that is already stripped, as the blocks are stripped before the search. An
// empty one is found without reading.
bool fileContains(IO_DEVICE& file, std::string_view pattern)
{
    std::array<char, 8192> block;
    std::string window;
    // Each word search starts again from the beginning, wherever the last one stopped.
    file.reset();
    while (window.find(pattern) == std::string::npos) {
        const std::int64_t length = file.readBlock(block);
        // The end of the file and a failed read both count as not found.
        if (length <= 0)
            return false;
        // A match may begin in the previous block.
        window.erase(0, window.size() - std::min(window.size(), pattern.size()));
        window += getStripStr({block.data(), static_cast<std::size_t>(length)});
    }
    return true;
}

}  // namespace

LogAtom& LogFilter::addLog(int position, LogCode code)
{
    return addAtom(position, {}, code, {});
}

LogAtom& LogFilter::addAtom(int position, std::string_view name, LogCode code, std::string_view value)
{
    auto atom =
        std::make_unique<LogAtom>(LogAtom{.code = code, .name = std::string(name), .value = std::string(value)});
    // Taken before the move leaves `atom` null; the object itself stays where it is.
    LogAtom& added = *atom;
    atInsert(position < 0 ? getCount() : position, std::move(atom));
    return added;
}

bool LogFilter::check(const SimpleRecord& record) const
{
    return check([&](const LogAtom& atom) { return holdsIn(record, atom); });
}

bool LogFilter::check(IO_DEVICE& file) const
{
    return check([&](const LogAtom& atom) {
        // Codes below Contains compare values and give false here, while Flag holds.
        return atom.code == LogCode::Contains ? fileContains(file, getStripStr(atom.value))
                                              : atom.code >= LogCode::Flag;
    });
}

bool LogFilter::check(const std::function<bool(const LogAtom&)>& holds) const
{
    return Evaluation(*this, holds).group(0);
}

}  // namespace core
