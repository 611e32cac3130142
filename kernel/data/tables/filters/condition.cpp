/*
 * Evaluates, copies and measures filter trees by recursion, with null ending each branch.
 * Evaluation descends through the junctions to the comparisons, where satisfies() turns the sign
 * of a field's comparison into an answer.
 */
#include "kernel/data/tables/filters/condition.h"

namespace core {

bool isTrueRecord(const DAtom* condition)
{
    if (!condition)
        return true;
    switch (condition->operation) {
    case FilterOperator::Always:
        return true;
    case FilterOperator::Or:
        return isTrueRecord(condition->left.get()) || isTrueRecord(condition->right.get());
    case FilterOperator::And:
        return isTrueRecord(condition->left.get()) && isTrueRecord(condition->right.get());
    // Any other operation needs both a field and a constant, which are dereferenced unchecked.
    default:
        return satisfies(condition->field->compareFields(*condition->constant), condition->operation);
    }
}

bool satisfies(int order, FilterOperator relation)
{
    using enum FilterOperator;
    // An order of -1 satisfies NotEqual, Less and LessOrEqual; a junction's code passed as the
    // relation gives false.
    if (order == 0)
        return relation == Equal || relation == GreaterOrEqual || relation == LessOrEqual;
    if (order < 0)
        return relation == NotEqual || relation == Less || relation == LessOrEqual;
    return relation == NotEqual || relation == Greater || relation == GreaterOrEqual;
}

Condition systemCopyFilter(const DAtom* condition)
{
    if (!condition)
        return nullptr;
    auto copy = std::make_unique<DAtom>(systemCopyFilter(condition->left.get()), condition->operation,
                                        systemCopyFilter(condition->right.get()));
    // The constant is shared, so a value later assigned to a parameter reaches the copy too.
    copy->field = condition->field;
    copy->constant = condition->constant;
    return copy;
}

int getCount(const DAtom* condition)
{
    if (!condition)
        return 0;
    return (condition->field ? 1 : 0) + getCount(condition->left.get()) + getCount(condition->right.get());
}

int getLen(const DAtom* condition)
{
    if (!condition)
        return 0;
    // A field compared twice counts twice: two comparisons of a field of size 2 give 4.
    return (condition->field ? condition->field->getSize() : 0) + getLen(condition->left.get()) +
           getLen(condition->right.get());
}

}  // namespace core
