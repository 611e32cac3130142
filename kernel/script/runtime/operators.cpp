#include "kernel/script/runtime/operators.h"

namespace core {
namespace {

/// Stops a runaway script long before the workstation runs out of memory.
constexpr std::size_t kLongestText = 4 << 20;

/// Wide enough for any product and for the lowest long divided by -1; the result is cut afterwards.
std::int64_t operandAs(QolType base, const QolValue& value)
{
    const std::int32_t number = QolValue::ofNumber(base, value.asLong()).asLong();
    return base == qol::kUnsigned ? static_cast<std::uint16_t>(number) : number;
}

template <class Number>
Number arithmetic(const Number& left, int operation, const Number& right)
{
    switch (operation) {
    case '+':
        return left + right;
    case '-':
        return left - right;
    case '*':
        return left * right;
    default:
        return left / right;
    }
}

std::int64_t integerResult(std::int64_t left, int operation, std::int64_t right)
{
    switch (operation) {
    case '%':
        return left % right;
    case '&':
        return left & right;
    case '|':
        return left | right;
    case '^':
        return left ^ right;
    default:
        return arithmetic(left, operation, right);
    }
}

std::optional<RunError> concatenate(QolValue& left, const QolValue& right)
{
    std::string text = left.asString();
    if (right.type() == qol::kChar)
        text += static_cast<char>(right.asLong());
    else
        text += right.asString();
    if (text.size() > kLongestText)
        return RunError::NoMemory;
    left = text;
    return std::nullopt;
}

/// A sum or a difference takes its operands in the result type, so a money amount less half a kopeck is one kopeck
/// less. A factor or a divisor keeps its decimals: 1000 * 0.18 is 180, and a divisor below half a kopeck divides.
Money moneyOperand(QolType type, const QolValue& operand, int operation)
{
    return operation == '+' || operation == '-' ? operand.convertedTo(type).asMoney() : operand.asMoney();
}

std::optional<RunError> calculateInFields(QolType type, QolValue& left, int operation, const QolValue& right)
{
    if (type == qol::kString)
        return concatenate(left, right);

    const int steps = operation == '+' ? right.asInt() : -right.asInt();
    if (type == qol::kDate)
        left = left.asDate() + steps;
    else if (type == qol::kTime)
        left = left.asTime() + steps;
    else
        left =
            QolValue(arithmetic(moneyOperand(type, left, operation), operation, moneyOperand(type, right, operation)))
                .convertedTo(type);
    return std::nullopt;
}

}  // namespace

std::optional<RunError> calculate(QolValue& left, int operation, const QolValue& right)
{
    if (const bool isComparison = satisfies(0, operation).has_value(); isComparison) {
        left = QolValue::ofNumber(qol::kInt, *satisfies(left.compare(right), operation));
        return std::nullopt;
    }

    const auto type = getOperType(left.type(), operation, right.type());
    if (!type)
        return RunError::TypeMismatch;
    if (!qol::isInteger(*type))
        return calculateInFields(*type, left, operation, right);

    const std::int64_t second = operandAs(*type, right);
    if (second == 0 && (operation == '/' || operation == '%'))
        return RunError::SystemFault;
    left = QolValue::ofNumber(*type, integerResult(operandAs(*type, left), operation, second));
    return std::nullopt;
}

QolValue negated(const QolValue& value)
{
    if (qol::isInteger(value.type()))
        return QolValue::ofNumber(value.type(), -std::int64_t{value.asLong()});
    if (qol::isNumeric(value.type()))
        return QolValue(Money() - value.asMoney()).convertedTo(value.type());
    return value;
}

}  // namespace core
