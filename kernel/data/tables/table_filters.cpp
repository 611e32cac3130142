// Walking a table through its filters.

#include "kernel/data/tables/filters/filter_parser.h"
#include "kernel/data/tables/table.h"

#include <utility>

namespace core {
namespace {

std::size_t placeOf(FilterSlot slot)
{
    return slot == FilterSlot::First ? 0 : 1;
}

}  // namespace

bool DTable::setFilter(std::string_view text, FilterSlot slot)
{
    Condition condition = setFilterExpr(text, *this);
    return report(getFilterStatus()) && setFilter(std::move(condition), slot);
}

bool DTable::setFilter(Condition condition, FilterSlot slot)
{
    delFilter(slot);
    filters_[placeOf(slot)] = std::move(condition);
    // Switches both slots on, so a suspended filter in the other slot takes effect again too.
    filterOn();
    return true;
}

void DTable::delFilter(FilterSlot slot)
{
    filters_[placeOf(slot)].reset();
}

void DTable::delFilter()
{
    delFilter(FilterSlot::First);
    delFilter(FilterSlot::Second);
}

const DAtom* DTable::getFilter(FilterSlot slot) const
{
    return filtering_ ? filters_[placeOf(slot)].get() : nullptr;
}

Condition DTable::copyFilter(FilterSlot slot) const
{
    return systemCopyFilter(getFilter(slot));
}

FilterCallback DTable::setFilterHandle(FilterCallback callback)
{
    return std::exchange(callback_, std::move(callback));
}

bool DTable::userControl()
{
    return !callback_ || callback_(*this);
}

bool DTable::filterResult()
{
    return isTrueRecord(getFilter(FilterSlot::First)) && passesRest();
}

// getFirstExtd() settles filter 1, perhaps by moving on; enterFiltered() then adds filter 2 and
// the callback, and walks on with getNextFilter() if the record fails.
bool DTable::getFirstFilter()
{
    return getFirst() && enterFiltered(getFirstExtd(), &DTable::getNextFilter);
}

bool DTable::getLastFilter()
{
    return getLast() && enterFiltered(getLastExtd(), &DTable::getPrevFilter);
}

bool DTable::getNextFilter()
{
    return moveFiltered(&DTable::getNext, &DTable::getNextExtd);
}

bool DTable::getPrevFilter()
{
    return moveFiltered(&DTable::getPrev, &DTable::getPrevExtd);
}

FilterMatch DTable::getFirstExtd()
{
    return isTrueRecord(getFilter(FilterSlot::First)) ? FilterMatch::Yes : FilterMatch::No;
}

FilterMatch DTable::getLastExtd()
{
    // The qualified name skips overrides: a kind's own getFirstExtd() may move on from the first
    // record, while this must test the current one.
    return DTable::getFirstExtd();
}

bool DTable::getNextExtd()
{
    return moveToFirstFilter(&DTable::getNext);
}

bool DTable::getPrevExtd()
{
    return moveToFirstFilter(&DTable::getPrev);
}

bool DTable::enterFiltered(FilterMatch first, Move onward)
{
    if (first == FilterMatch::NoneLeft)
        return false;
    // A virtual function called through a member pointer still reaches the kind's override.
    return (first == FilterMatch::Yes && passesRest()) || (this->*onward)();
}

bool DTable::moveFiltered(Move plain, Move extended)
{
    // With only a callback set the plain move is enough, since passesRest() runs the callback.
    const Move move = getFilter(FilterSlot::First) || getFilter(FilterSlot::Second) ? extended : plain;
    // Say filter 1 accepts records 2 and 4 and the callback refuses 2: from 1 the extended move
    // reaches 2, passesRest() fails, and the next move reaches 4. When the walk ends in false, the
    // starting record is not restored.
    while ((this->*move)()) {
        if (passesRest())
            return true;
    }
    return false;
}

bool DTable::moveToFirstFilter(Move plain)
{
    while ((this->*plain)()) {
        if (isTrueRecord(getFilter(FilterSlot::First)))
            return true;
    }
    return false;
}

bool DTable::passesRest()
{
    // The callback comes last, so from here it sees only records that passed filter 2.
    return isTrueRecord(getFilter(FilterSlot::Second)) && userControl();
}

}  // namespace core
