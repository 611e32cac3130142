#pragma once

#include "kernel/data/values/field.h"
#include "kernel/script/runtime/qol_type.h"

#include <memory>

namespace core {

/// A script's value with its base type. It converts as fields do, and is cheap to copy.
class QolValue {
public:
    /// The int 0.
    QolValue() = default;

    /// A long.
    QolValue(std::int32_t number) : type_(qol::kLong), number_(number) {}
    QolValue(std::string_view text);
    QolValue(const std::string& text) : QolValue(std::string_view(text)) {}

    /// A float, which keeps the decimals.
    QolValue(const Money& amount);
    QolValue(const OdbDate& date);
    QolValue(const OdbTime& time);

    /// Of the script type that matches the field's.
    explicit QolValue(const DField& field);

    /// The type must be one that holdsNumber(); the number is cut to its width.
    [[nodiscard]] static QolValue ofNumber(QolType base, std::int64_t number)
    {
        QolValue value;
        value.setNumber(base, number);
        return value;
    }

    /// The same, in place of a value that holds a number.
    void setNumber(QolType base, std::int64_t number)
    {
        type_ = base;
        number_ = base == qol::kChar       ? static_cast<std::int8_t>(number)
                  : base <= qol::kUnsigned ? static_cast<std::int16_t>(number)
                                           : static_cast<std::int32_t>(number);
    }

    /// The empty text gives the type's empty value.
    [[nodiscard]] static QolValue fromText(QolType type, std::string_view text);

    [[nodiscard]] static constexpr bool holdsNumber(QolType base)
    {
        return qol::isInteger(base) || base == qol::kPointer || base == qol::kPtr;
    }

    [[nodiscard]] QolType type() const { return type_; }
    [[nodiscard]] bool holdsNumber() const { return !field_; }

    [[nodiscard]] std::int32_t asLong() const { return field_ ? field_->asLong() : number_; }
    [[nodiscard]] std::int16_t asInt() const { return static_cast<std::int16_t>(asLong()); }
    [[nodiscard]] std::string asString() const;
    [[nodiscard]] Money asMoney() const;
    [[nodiscard]] OdbDate asDate() const;
    [[nodiscard]] OdbTime asTime() const;
    [[nodiscard]] QolValue convertedTo(QolType type) const;

    /// Assigns the value to a field, which keeps its own type.
    void storeInto(DField& field) const;

    /// Zero, the empty text, the empty date and the empty time are false.
    [[nodiscard]] bool isTrue() const { return field_ ? !isEmptyField() : number_ != 0; }

    /// -1, 0 or 1.
    [[nodiscard]] int compare(const QolValue& other) const;

private:
    template <class Source>
    static QolValue boxed(QolType base, const Source& source);

    [[nodiscard]] bool isEmptyField() const;
    [[nodiscard]] DField asField() const;

    QolType type_ = qol::kInt;
    std::int32_t number_ = 0;
    std::shared_ptr<const DField> field_;  // of every type that holds no number
};

}  // namespace core
