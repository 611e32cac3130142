#pragma once

// Keys as bytes whose plain order is the key's order, so that SQLite's indexes and a memcmp compare them rightly.

#include "platform/records/file_spec.h"

#include <string>
#include <string_view>

namespace records {

/// The key's value as callers see it in the key buffer: its segments' bytes, one after another. Bytes beyond the
/// end of a short record count as zeros.
[[nodiscard]] std::string keyValue(const Key& key, std::string_view record);

/// The ordered form of a key value.
[[nodiscard]] std::string orderedKey(const Key& key, std::string_view value);

/// The ordered form of one value of an extended key type; equal forms are equal values.
void appendOrdered(int type, std::string_view bytes, std::string& ordered);

}  // namespace records
