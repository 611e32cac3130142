#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace core {

/// The place in a record where a bound DField keeps its value. One place may serve several fields, told apart by
/// their running numbers.
class FieldStorage {
public:
    virtual ~FieldStorage() = default;

    /// The stored bytes, valid until the record changes. Nothing when the record holds no value for the field.
    [[nodiscard]] virtual std::optional<std::span<char>> getData(int number) const = 0;

    /// False when the record has no room for the bytes.
    virtual bool setData(std::string_view bytes, int number) = 0;

    /// Removes a variable-length value; a fixed one stays.
    virtual void delData(int number) = 0;

    /// Where the place begins in the record.
    [[nodiscard]] virtual int getOffset() const = 0;
};

}  // namespace core
