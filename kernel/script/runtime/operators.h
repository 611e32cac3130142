#pragma once

#include "kernel/script/runtime/program_stack.h"

namespace core {

/// Applies an arithmetic or bit operator, in the type that getOperType gives; `left` takes the result.
[[nodiscard]] std::optional<RunError> calculate(QolValue& left, int operation, const QolValue& right);

/// Applies a comparison operator.
[[nodiscard]] bool holds(const QolValue& left, int comparison, const QolValue& right);

/// Anything but a number stays as it is.
[[nodiscard]] QolValue negated(const QolValue& value);

}  // namespace core
