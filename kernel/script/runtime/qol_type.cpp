/*
 * Holds the rules for which operations the script language allows between two types, and what type
 * each gives. The checks work on base types and lean on the numeric order of BaseType, so
 * renumbering it would change the results.
 */
#include "kernel/script/runtime/qol_type.h"

#include "kernel/script/runtime/keywords.h"

#include <algorithm>

namespace core {
namespace {

using enum qol::BaseType;

bool isValueType(QolType base)
{
    // Leaves out void, lists, references and whole arrays: an int array is 0x20 + 13 = 45, above
    // kPointer.
    return base >= kChar && base <= kPointer;
}

bool isMoment(QolType base)
{
    return base == kDate || base == kTime;
}

bool isAssignable(QolType target, QolType source)
{
    if (target == kString)
        return source != kPointer;
    if (target == kPointer)
        return qol::isInteger(source) || source == kPointer;
    if (isMoment(target))
        return qol::isInteger(source) || source == target || source == kString;
    // Only numeric targets are left here; they take no date, time or pointer.
    return qol::isNumeric(source) || source == kString;
}

std::optional<QolType> when(bool allowed, QolType result)
{
    return allowed ? std::optional(result) : std::nullopt;
}

}  // namespace

std::string_view qol::keywordOf(QolType type)
{
    // The type word is itself the index into the keywords, so a word with a mark or a registered
    // number must not get through.
    return type >= kVoid && type <= kAny ? kKeywords[type] : std::string_view();
}

std::optional<QolType> getOperType(QolType left, int operation, QolType right)
{
    // Drops the const and reference marks and the registered number: 0x014D becomes 13, an int.
    left = qol::baseOf(left);
    right = qol::baseOf(right);
    if (!isValueType(left) || !isValueType(right))
        return std::nullopt;

    const bool numbers = qol::isNumeric(left) && qol::isNumeric(right);
    const bool steps = isMoment(left) && qol::isInteger(right);
    // The numeric types are numbered by rank, so the greater one is the common type: int with
    // money gives money.
    const QolType wider = std::max(left, right);
    switch (operation) {
    case '+':
        // Only the left side may be a string or a moment: string + int is a string, but int +
        // string is nothing.
        return numbers ? wider : when(steps || (left == kString && right != kPointer), left);
    case '-':
        return numbers ? wider : when(steps, left);
    case '*':
        return when(numbers, wider);
    case '/':
        // The left operand decides, unlike in a product: int / money is an int.
        return when(numbers, left);
    case '%':
    case '&':
    case '|':
    case '^':
        return when(qol::isInteger(left) && qol::isInteger(right), left);
    case '=':
        return when(isAssignable(left, right), left);
    case qol::kAnd:
    case qol::kOr:
        return kInt;
    case qol::kEqual:
    case qol::kNotEqual:
        // A pointer also compares with an integer, on either side, as kPointer is greater than
        // every integer type.
        return when(numbers || left == right || (wider == kPointer && qol::isInteger(std::min(left, right))), kInt);
    case qol::kGreaterOrEqual:
    case qol::kLessOrEqual:
    case '<':
    case '>':
        return when(numbers || (left == right && left != kPointer), kInt);
    default:
        return std::nullopt;
    }
}

}  // namespace core
