#pragma once

// The decimal fields of the signed and encrypted files.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ukt {

/// Lengths of 10^9 bytes and more do not fit the fields' nine digits.
inline constexpr std::uint64_t kLongestData = 999'999'999;

/// The digits of the number, a zero byte, then `pad` up to the field's width.
[[nodiscard]] std::string numberField(std::uint64_t number, std::size_t width, char pad);

/// The number at the start of a field: one to nine digits followed by a zero byte within the field.
[[nodiscard]] std::optional<std::uint64_t> readNumberField(std::string_view field);

}  // namespace ukt
