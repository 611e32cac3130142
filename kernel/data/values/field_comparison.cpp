/*
 * Orders two fields, which may differ in type. Fields of one type are compared by their stored
 * forms, decoded as that type requires; fields of different types are first converted to dates,
 * times or amounts. compareFields chooses the way and gives a number, which the ordering operator
 * turns into a partial ordering. Comparing reads both fields and so uses up a selected element on
 * either side.
 */
#include "kernel/data/values/field.h"

#include "kernel/data/values/stored_form.h"

namespace core {
namespace {

using detail::storedAs;
using detail::storedInteger;
using detail::textForm;

/// What a date or time answers to a type that cannot hold one, whichever side it is on.
constexpr int kUnrelated = -1;

int signOf(std::strong_ordering order)
{
    return order < 0 ? -1 : order > 0 ? 1 : 0;
}

/// Byte blocks compare over the left one's size.
std::strong_ordering compareBytes(std::string_view left, std::string_view right)
{
    // The right side is cut or filled with zeros to the left's length, so a left "ab" equals a
    // right "abc", while a left "abc" is greater than a right "ab".
    std::string fitted(right);
    fitted.resize(left.size());
    return left <=> std::string_view(fitted);
}

std::strong_ordering compareStored(FieldTypeCode type, std::string_view left, std::string_view right)
{
    switch (type) {
    case FT_SHORT:
    case FT_LONG:
        return storedInteger(type, left) <=> storedInteger(type, right);
    case FT_STRING:
        return left <=> right;
    case FT_BYTE:
    case FT_BLOCK:
    case FT_DBF_DATE:
        return compareBytes(left, right);
    case FT_MONEY:
        return storedAs<Money>(left) <=> storedAs<Money>(right);
    case FT_MONEY20:
    case FT_DBF_NUMERIC:
        // Both sides go through text to an amount, so that digits rank by value and not character
        // by character.
        return Money(textForm(type, left)) <=> Money(textForm(type, right));
    case FT_DATE:
        return storedAs<OdbDate>(left) <=> storedAs<OdbDate>(right);
    case FT_TIME:
        return storedAs<OdbTime>(left) <=> storedAs<OdbTime>(right);
    case FT_DBF_CHAR:
        return textForm(type, left) <=> textForm(type, right);
    case FT_FLOAT:
        break;
    }
    return std::strong_ordering::equal;
}

bool isText(FieldTypeCode type)
{
    return type == FT_STRING || type == FT_BLOCK || type == FT_DBF_CHAR;
}

}  // namespace

int DField::compareFields(const DField& other) const
{
    const FieldTypeCode type = getType();
    const FieldTypeCode otherType = other.getType();
    if (type == otherType) {
        const auto left = getData();
        const auto right = other.getData();
        // Only fields of one type can be incomparable. With different types a missing value takes
        // part as an empty date or time, or as zero.
        return left && right ? signOf(compareStored(type, *left, *right)) : kIncomparable;
    }

    const bool withText = isText(type) || isText(otherType);
    const auto eitherIs = [&](FieldTypeCode wanted) { return type == wanted || otherType == wanted; };
    // Dates are tested before times, so a date against a time is unrelated and gives -1 from both
    // sides.
    if (eitherIs(FT_DATE)) {
        const auto order = asDate() <=> other.asDate();
        return withText || eitherIs(FT_DBF_DATE) ? signOf(order) : kUnrelated;
    }
    if (eitherIs(FT_TIME)) {
        const auto order = asTime() <=> other.asTime();
        return withText ? signOf(order) : kUnrelated;
    }
    return signOf(asMoney() <=> other.asMoney());
}

std::partial_ordering operator<=>(const DField& left, const DField& right)
{
    const int order = left.compareFields(right);
    // Must be caught here: -2 is below 0 and would otherwise come out as less.
    if (order == DField::kIncomparable)
        return std::partial_ordering::unordered;
    return order <=> 0;
}

}  // namespace core
