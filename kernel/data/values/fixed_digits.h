#pragma once

// What dates and times share: numbers at fixed places of a text, and the clock.

#include <ctime>
#include <string>
#include <string_view>

namespace core::detail {

inline constexpr int kMalformedDigits = -2;

/// The two characters at a position, the text being endless blanks beyond its end. A leading blank counts as 0, two
/// blanks give `ifBlank`, and anything else that is not digits gives kMalformedDigits.
[[nodiscard]] int readTwoDigits(std::string_view text, std::size_t position, int ifBlank);

/// The number's last `width` digits, or as many blanks when it is `blankValue`.
[[nodiscard]] std::string writeDigits(int number, int width, int blankValue);

[[nodiscard]] std::tm localNow();

}  // namespace core::detail
