/*
 * Implements the script value, which lives either in a plain 32-bit number or in a shared,
 * constant field. A set field_ is what tells the two apart, so the constructors and conversions
 * ask holdsNumber() about the type before they choose. Conversions between types are left to
 * DField, whose assignment converts the source to the field's own type.
 */
#include "kernel/script/runtime/qol_value.h"

#include "kernel/data/values/characters.h"

namespace core {
namespace {

using enum qol::BaseType;

// The order matters for scriptTypeOf, which takes the first match: FT_SHORT becomes an int, not an
// unsigned, and FT_LONG a long, not a pointer.
constexpr std::pair<QolType, FieldTypeCode> kFieldTypes[] = {
    {kChar, FT_BYTE},     {kInt, FT_SHORT},   {kLong, FT_LONG}, {kUnsigned, FT_SHORT}, {kPointer, FT_LONG},
    {kFloat, FT_MONEY20}, {kMoney, FT_MONEY}, {kDate, FT_DATE}, {kTime, FT_TIME},      {kPtr, FT_LONG},
};

FieldTypeCode fieldTypeOf(QolType base)
{
    for (const auto& [script, field] : kFieldTypes) {
        if (script == base)
            return field;
    }
    // Strings are not in the table and arrive here, like any other type without a row.
    return FT_STRING;
}

QolType scriptTypeOf(FieldTypeCode type)
{
    for (const auto& [script, field] : kFieldTypes) {
        if (field == type)
            return script;
    }
    return kString;
}

}  // namespace

// For types that hold no number. The field is filled before it is shared as constant, so copies of
// the value can point to the same one.
template <class Source>
QolValue QolValue::boxed(QolType base, const Source& source)
{
    auto field = std::make_shared<DField>(fieldTypeOf(base));
    *field = source;
    QolValue value;
    value.type_ = base;
    value.field_ = std::move(field);
    return value;
}

QolValue::QolValue(std::string_view text) : QolValue(fromText(kString, text)) {}
QolValue::QolValue(const Money& amount) : QolValue(boxed(kFloat, amount)) {}
QolValue::QolValue(const OdbDate& date) : QolValue(boxed(kDate, date)) {}
QolValue::QolValue(const OdbTime& time) : QolValue(boxed(kTime, time)) {}

QolValue::QolValue(const DField& field)
{
    // A field type without a row in the table becomes a string.
    const QolType base = scriptTypeOf(field.getType());
    *this = holdsNumber(base) ? ofNumber(base, field.asLong()) : boxed(base, field);
}

QolValue QolValue::fromText(QolType type, std::string_view text)
{
    const QolType base = qol::baseOf(type);
    return holdsNumber(base) ? ofNumber(base, leadingNumber(text)) : boxed(base, untilZero(text));
}

std::string QolValue::asString() const
{
    return field_ ? field_->asString() : std::to_string(number_);
}

Money QolValue::asMoney() const
{
    return field_ ? field_->asMoney() : Money(number_);
}

OdbDate QolValue::asDate() const
{
    // A plain number is first put into a field of its own type, which then does the conversion.
    return asField().asDate();
}

OdbTime QolValue::asTime() const
{
    return asField().asTime();
}

QolValue QolValue::convertedTo(QolType type) const
{
    const QolType base = qol::baseOf(type);
    if (base == type_)
        return *this;
    // The number is cut to the new width: the long 70000 becomes the int 4464.
    if (holdsNumber(base))
        return ofNumber(base, asLong());
    return field_ ? boxed(base, *field_) : boxed(base, number_);
}

void QolValue::storeInto(DField& field) const
{
    if (field_)
        field = *field_;
    else
        field = number_;
}

int QolValue::compare(const QolValue& other) const
{
    if (field_ && other.field_)
        return field_->compareFields(*other.field_);
    // With a field on one side only, both sides become fields and compare by the field rules.
    if (field_ || other.field_)
        return asField().compareFields(other.asField());

    // Two characters sort as the code page does.
    const std::int32_t mask = type_ == kChar && other.type_ == kChar ? 0xFF : -1;
    // Characters are stored with a sign, so 0xE0 is -32; the mask makes it 224, which sorts after
    // 'A' at 65. The mask -1 changes nothing.
    const std::int32_t left = number_ & mask;
    const std::int32_t right = other.number_ & mask;
    // A difference of the two numbers could overflow, a difference of two comparisons cannot.
    return (left > right) - (left < right);
}

bool QolValue::isEmptyField() const
{
    // Reads field_ without a test, so it may be called only when one is set, as isTrue() ensures.
    switch (type_) {
    case kFloat:
    case kMoney:
        return field_->asMoney().zero();
    case kDate:
        return field_->asDate().isEmpty();
    case kTime:
        return field_->asTime().isEmpty();
    case kString:
        return field_->asString().empty();
    default:
        return field_->asLong() == 0;
    }
}

DField QolValue::asField() const
{
    DField field(fieldTypeOf(type_));
    storeInto(field);
    return field;
}

}  // namespace core
