/*
 * Decides whether the table's current record is marked and in which colour. The condition is asked
 * first, then the collection of picked positions, which may be borrowed and so shared with other
 * users.
 */
#include "kernel/data/tables/markers/marker.h"

#include "kernel/data/tables/filters/filter_parser.h"
#include "kernel/data/tables/table.h"

namespace core {

MarkColor TMarker::getColor(ColorState state, MarkColor fallback)
{
    MarkColor color = colorFunction_ ? colorFunction_(state) : kNoColor;
    if (color == kNoColor)
        color = colors_[static_cast<std::size_t>(state)];
    return color == kNoColor ? fallback : color;
}

bool TConditionMarker::setCondition(std::string_view text)
{
    Condition condition = setFilterExpr(text, table_);
    if (!condition)
        return false;
    setCondition(std::move(condition));
    return true;
}

bool TConditionMarker::isMark()
{
    // Without a condition nothing is marked here, and the evaluation is skipped.
    return condition_ && isTrueRecord(condition_.get());
}

bool TCollectionMarker::isMark()
{
    return TConditionMarker::isMark() || getColl().contains(table().getPos());
}

bool TCollectionMarker::mark()
{
    // The collection stays untouched, so a pick made earlier shows again once the condition no
    // longer holds.
    if (TConditionMarker::isMark())
        return true;
    const Position position = table().getPos();
    // With no current record there is nothing to toggle, and kNoPosition must not enter the
    // collection.
    if (position == kNoPosition)
        return false;
    if (getColl().contains(position))
        getColl().remove(position);
    else
        getColl().insert(position);
    return true;
}

}  // namespace core
