// Saving and restoring where a table stands and what it filters.

#include "kernel/data/tables/table.h"

#include <algorithm>

namespace core {
namespace {

constexpr std::size_t kMaxStates = 16;

}  // namespace

bool DTable::pushState(StateParts parts)
{
    // The status is cleared first, so a full stack shows only in the returned false.
    succeed();
    if (states_.size() == kMaxStates)
        return false;
    storeState(states_.emplace_back(), parts);
    return true;
}

bool DTable::popState()
{
    succeed();
    if (states_.empty())
        return false;
    // The state leaves the stack before it is restored, so it is gone even when restoring fails.
    const DState state = std::move(states_.back());
    states_.pop_back();
    return restoreState(state);
}

void DTable::clearState(int count)
{
    // A negative count drops all states, and one that is too large does the same: of 5 states, 2
    // leaves 3 and 9 leaves none.
    states_.resize(count < 0 ? 0 : states_.size() - std::min<std::size_t>(count, states_.size()));
}

void DTable::storeState(DState& state, StateParts parts)
{
    state.clear();
    if (hasAny(parts, StateParts::Callback))
        state.callback = callback_;
    if (hasAny(parts, StateParts::Key))
        state.key = currentKey_;
    if (hasAny(parts, StateParts::Position))
        state.position = getPos();
    if (hasAny(parts, StateParts::Filter1))
        state.filter1 = copyFilter(FilterSlot::First);
    if (hasAny(parts, StateParts::Filter2))
        state.filter2 = copyFilter(FilterSlot::Second);
    // Without a position there is nothing to go back to. Dropping the part keeps restoreState()
    // from calling goToPos() with kNoPosition.
    state.parts = state.position == kNoPosition ? without(parts, StateParts::Position) : parts;
    succeed();
}

bool DTable::restoreState(const DState& state, StateParts parts)
{
    // A part is restored only if it was saved and is asked for; None asks for everything saved.
    const auto wanted = [&](StateParts part) {
        return hasAny(state.parts, part) && (parts == StateParts::None || hasAny(parts, part));
    };
    // A failure does not stop the later steps. They overwrite the status, so the first failure is
    // kept here and reported at the end.
    TableStatus firstFailure = TableStatus::Ok;
    const auto check = [&](bool restored) {
        if (!restored && firstFailure == TableStatus::Ok)
            firstFailure = status_;
    };

    if (wanted(StateParts::Callback))
        setFilterHandle(state.callback);
    if (wanted(StateParts::Key) && state.key != currentKey_)
        check(setIndex(state.key));
    // This follows setIndex(), so that the position is looked up under the restored key.
    if (wanted(StateParts::Position))
        check(goToPos(state.position));
    if (wanted(StateParts::Filter1))
        check(setFilter(systemCopyFilter(state.filter1.get()), FilterSlot::First));
    if (wanted(StateParts::Filter2))
        check(setFilter(systemCopyFilter(state.filter2.get()), FilterSlot::Second));
    return report(firstFailure);
}

}  // namespace core
