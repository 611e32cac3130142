#pragma once

#include "kernel/data/values/field.h"

#include <memory>

namespace core {

/// Record files are sent these numbers.
enum class FilterOperator : std::uint8_t {
    Equal = 1,
    Greater = 2,
    Less = 3,
    NotEqual = 4,
    GreaterOrEqual = 5,
    LessOrEqual = 6,
    Or = 7,
    And = 8,
    Always = 9,
};

struct DAtom;

/// A tree of comparisons over the fields of one table, which it must not outlive. Null always holds.
using Condition = std::unique_ptr<DAtom>;

/// A comparison of a field with a constant, or a junction of two conditions.
struct DAtom {
    DAtom() = default;

    /// The constant gets the field's type and size, and then the value.
    template <class Value>
    DAtom(const DField& compared, FilterOperator relation, const Value& value)
        : operation(relation), field(&compared),
          constant(std::make_shared<DField>(compared.getType(), compared.getSize()))
    {
        *constant = value;
    }

    DAtom(Condition first, FilterOperator junction, Condition second)
        : operation(junction), left(std::move(first)), right(std::move(second))
    {}

    FilterOperator operation = FilterOperator::Always;
    Condition left;
    Condition right;
    const DField* field = nullptr;
    std::shared_ptr<DField> constant;  ///< Shared with the tree's copies and, for a parameter, the parameter list.
};

/// Whether the condition holds for the current record of its table.
[[nodiscard]] bool isTrueRecord(const DAtom* condition);

/// Whether a comparison's result, by its sign, satisfies the relation.
[[nodiscard]] bool satisfies(int order, FilterOperator relation);

[[nodiscard]] Condition systemCopyFilter(const DAtom* condition);

/// The number of comparisons, and the sum of the sizes of their fields.
[[nodiscard]] int getCount(const DAtom* condition);
[[nodiscard]] int getLen(const DAtom* condition);

}  // namespace core
