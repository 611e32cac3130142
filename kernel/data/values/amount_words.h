#pragma once

// Amounts in Russian words, with a capital first letter. The input is decimal digits, possibly after blanks; any other
// character, or an integer part of more than 21 characters, gives nothing.

#include <optional>
#include <string>
#include <string_view>

namespace core {

/// Kopecks: "2101" is "Двадцать один рубль 01 копейка".
[[nodiscard]] std::optional<std::string> word_money(std::string_view digits);

/// The last digits, at most 4, are a fraction: "2101" with 2 is "Двадцать один и 01/100".
[[nodiscard]] std::optional<std::string> word_valut(std::string_view digits, int decimals);

/// The integer part alone, followed by a blank: "2101" with 2 is "Двадцать один ".
[[nodiscard]] std::optional<std::string> word_currency(std::string_view digits, int decimals);

/// Makes word_valut and word_currency say "одна" and "две", for a currency whose name is feminine.
void word_valut_mode(bool feminine);

}  // namespace core
