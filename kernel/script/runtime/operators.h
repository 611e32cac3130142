#pragma once

#include "kernel/script/runtime/program_stack.h"

namespace core {

/// Applies a binary operator; `left` takes the result. Values of any two types can be compared.
[[nodiscard]] std::optional<RunError> calculate(QolValue& left, int operation, const QolValue& right);

/// Whether operands whose difference has this sign satisfy the operator; nothing unless that is a comparison.
[[nodiscard]] constexpr std::optional<bool> satisfies(std::int64_t order, int operation)
{
    switch (operation) {
    case qol::kEqual:
        return order == 0;
    case qol::kNotEqual:
        return order != 0;
    case qol::kGreaterOrEqual:
        return order >= 0;
    case qol::kLessOrEqual:
        return order <= 0;
    case '>':
        return order > 0;
    case '<':
        return order < 0;
    default:
        return std::nullopt;
    }
}

/// Anything but a number stays as it is.
[[nodiscard]] QolValue negated(const QolValue& value);

}  // namespace core
