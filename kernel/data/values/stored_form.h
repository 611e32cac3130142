#pragma once

// Between the bytes that a field stores and the values they stand for.

#include "kernel/data/values/field_type.h"

#include <optional>
#include <string>
#include <string_view>

namespace core::detail {

[[nodiscard]] std::string textForm(FieldTypeCode type, std::string_view stored);

/// What a field of that type and size stores for a text, before it is cut or zero-filled to the size.
/// Nothing when the type takes no text, or the amount does not fit.
[[nodiscard]] std::optional<std::string> storedForm(FieldTypeCode type, int size, std::string_view text);

/// Empty for the types whose empty value is all zero bytes.
[[nodiscard]] std::string emptyStoredForm(FieldTypeCode type);

/// A signed little-endian integer of an integer type; bytes that are missing count as 0.
[[nodiscard]] std::int32_t storedInteger(FieldTypeCode type, std::string_view stored);

/// A Money, OdbDate or OdbTime from its stored form.
template <class Value>
[[nodiscard]] Value storedAs(std::string_view stored)
{
    Value value(0U);
    value._setData(stored);
    return value;
}

}  // namespace core::detail
