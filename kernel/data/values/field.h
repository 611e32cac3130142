#pragma once

#include "kernel/data/values/date.h"
#include "kernel/data/values/field_storage.h"
#include "kernel/data/values/field_type.h"
#include "kernel/data/values/money.h"
#include "kernel/data/values/system_object.h"
#include "kernel/data/values/time_of_day.h"

#include <compare>
#include <concepts>
#include <optional>
#include <string>
#include <string_view>

namespace core {

class DTable;

/// A typed value: free, in a buffer of its own, or bound to a table's current record, which it reads and writes
/// through. Types convert by way of their text forms. A free text grows to fit; a bound one is cut.
///
/// Assignment writes the value and keeps the type, so hold fields by pointer in containers that shift their items.
class DField : public SystemObject {
public:
    /// What compareFields gives for two values of one type when either is missing.
    static constexpr int kIncomparable = -2;

    /// A free field holding the type's empty value.
    explicit DField(FieldTypeCode type, int size = kDefaultSize);
    explicit DField(const DFieldDef& definition, FieldStorage* storage = nullptr, DTable* owner = nullptr);
    DField(DField&&) noexcept = default;

    /// Makes it another field altogether.
    void init(const DFieldDef& definition, FieldStorage* storage = nullptr, DTable* owner = nullptr);

    /// A free field with the same definition and the current value.
    [[nodiscard]] DField freeCopy() const;

    [[nodiscard]] const DFieldDef& definition() const { return definition_; }
    [[nodiscard]] FieldTypeCode getType() const { return definition_.type; }
    [[nodiscard]] int getSize() const { return definition_.size; }
    [[nodiscard]] int sysID() const { return definition_.number; }
    [[nodiscard]] const std::string& getName() const { return definition_.name; }
    [[nodiscard]] const std::string& getTitle() const { return definition_.title; }
    [[nodiscard]] bool isMyName(std::string_view name) const { return name == definition_.name; }
    void setTitle(std::string_view title);

    [[nodiscard]] bool isVariable() const { return variable_; }
    void setVarFlag(bool variable) { variable_ = variable; }
    [[nodiscard]] bool isLinked() const { return storage_ != nullptr; }
    [[nodiscard]] FieldStorage* getLinked() const { return storage_; }
    void setLinked(FieldStorage* storage) { storage_ = storage; }
    [[nodiscard]] DTable* getOwner() const { return owner_; }
    void setOwner(DTable* owner) { owner_ = owner; }
    [[nodiscard]] int getOffset() const { return storage_ ? storage_->getOffset() : 0; }

    // A bound variable field of any type but text holds a row of elements.

    /// Selects an element for the next read, write or removal only: `field.item(2) = 5`. Negative selects none.
    DField& item(int index);
    [[nodiscard]] int getIndex() const { return selected_; }
    void clearIndex() { selected_ = kNoElement; }

    /// The number of elements; 1 for a field that cannot repeat.
    [[nodiscard]] int getCount() const;

    /// All elements back to back; empty for a field that cannot repeat.
    [[nodiscard]] std::string getItems() const;

    /// Replaces all elements; none removes the value. Does nothing to a field that cannot repeat.
    void setItems(std::string_view elements);

    // Stored forms.

    /// Only a variable field can lack a value.
    [[nodiscard]] bool hasValue() const { return getData().has_value(); }

    /// The stored bytes, a text without its terminator. Valid until the field or its record changes.
    [[nodiscard]] std::optional<std::string_view> getData() const;

    /// Stores bytes as they are; a text needs no terminator. Too few are filled up with zeros.
    void setData(std::string_view bytes);

    /// Writes the type's empty value.
    void clear();

    /// Takes the value, or the selected element, out of the record. A free field is cleared.
    void remove();

    // Reading. A missing value reads as empty text, zero, or the empty date or time.

    [[nodiscard]] std::string getAsString() const;

    /// The text form of stored bytes of any type.
    [[nodiscard]] static std::string getAsString(FieldTypeCode type, std::string_view stored);

    [[nodiscard]] std::string asString() const { return getAsString(); }

    /// The first stored byte, whatever the type.
    [[nodiscard]] char asChar() const;
    [[nodiscard]] std::int16_t asShort() const { return static_cast<std::int16_t>(asLong()); }
    [[nodiscard]] std::int32_t asInt() const { return asLong(); }
    [[nodiscard]] std::int32_t asLong() const;
    [[nodiscard]] Money asMoney() const;
    [[nodiscard]] OdbDate asDate() const;
    [[nodiscard]] OdbTime asTime() const;

    /// The text form by a picture, or by the type's own. A width of 0 neither pads nor cuts.
    [[nodiscard]] std::string getFormat(int width, std::string_view picture = {}) const;

    // Writing.

    /// Only an integer field too narrow for the number cuts it. A char is a signed number, not a letter.
    template <std::integral Integer>
    DField& operator=(Integer value)
    {
        if constexpr (sizeof(Integer) == 1)
            assignInteger(static_cast<std::int8_t>(value));
        else
            assignInteger(static_cast<std::int64_t>(value));
        return *this;
    }
    DField& operator=(std::string_view text);

    /// An amount too large for the stored form is reported and leaves the value as it was.
    DField& operator=(const Money& amount);
    DField& operator=(const OdbDate& date);
    DField& operator=(const OdbTime& time);
    DField& operator=(const DField& source);

    /// Parses the text into the field's own buffer, without writing through to a record.
    void setFromString(std::string_view text) { stageText(text); }

    /// -1, 0, 1 or kIncomparable. Different types compare as dates or times when one is such, else as amounts.
    [[nodiscard]] int compareFields(const DField& other) const;

    /// Incomparable values are unequal, and neither is less.
    friend std::partial_ordering operator<=>(const DField& left, const DField& right);
    friend bool operator==(const DField& left, const DField& right) { return left.compareFields(right) == 0; }

private:
    static constexpr int kNoElement = -1;

    [[nodiscard]] bool canRepeat() const;
    [[nodiscard]] std::optional<std::string_view> recordValue() const;
    void assignParsed(std::string_view text);
    void assignStored(FieldTypeCode type, std::string_view stored);
    void assignInteger(std::int64_t value);
    void stage(std::string_view bytes);
    bool stageText(std::string_view text);
    void writeThrough();
    void writeElement(int index);

    DFieldDef definition_;
    FieldStorage* storage_ = nullptr;
    DTable* owner_ = nullptr;
    std::string buffer_;  // a free field's value, a bound field's next write
    mutable int selected_ = kNoElement;
    bool variable_ = false;
};

/// The default picture and the view width of a field, which may be null.
[[nodiscard]] std::string_view getFieldFormat(const DField* field);
[[nodiscard]] int getViewFieldSize(const DField* field);

}  // namespace core
