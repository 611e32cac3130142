#pragma once

#include "kernel/data/values/field_storage.h"
#include "kernel/data/values/field_type.h"

#include <optional>
#include <span>
#include <string_view>

namespace core {

class FTABLE;

/// A place in a table's record buffer. This class is a fixed field; FFIELDvar is the tail of variable fields.
/// `number` is the running number of the asking DField, by which the tail tells its items apart.
class FFIELD : public FieldStorage {
public:
    static constexpr int kMaxLength = 4090;

    /// A length outside 0..kMaxLength becomes 0, which no record buffer accepts.
    FFIELD(FieldTypeCode type, int length, FTABLE& table);
    FFIELD(const FFIELD&) = delete;
    FFIELD& operator=(const FFIELD&) = delete;

    [[nodiscard]] FieldTypeCode getType() const { return type_; }
    [[nodiscard]] int getLen() const { return length_; }
    [[nodiscard]] int getOffset() const override { return offset_; }
    [[nodiscard]] FTABLE& getFT() const { return table_; }
    [[nodiscard]] virtual bool isVariable() const { return false; }
    [[nodiscard]] virtual int getMaxLen() const { return length_; }

    /// The field's first byte in the current record.
    [[nodiscard]] char* where() const;

    /// The stored bytes, valid until the record changes; nothing when the record holds no such value.
    [[nodiscard]] std::optional<std::span<char>> getData(int number) const override;

    /// The length of the stored value, 0 when there is none.
    [[nodiscard]] int getItemLen(int number) const;

    /// A fixed field cuts the bytes to its length or fills them up with zeros.
    bool setData(std::string_view bytes, int number) override;

    void delData(int /*number*/) override {}

protected:
    void setLen(int length) { length_ = length; }

private:
    friend class FTABLE;

    FieldTypeCode type_;
    int length_;
    int offset_ = 0;
    FTABLE& table_;
};

}  // namespace core
