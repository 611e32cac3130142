#pragma once

// Conversion by a pair of alphabets. Between the DOS and Windows code pages use DOS2WIN and WIN2DOS.

#include <string>
#include <string_view>

namespace core {

enum class Alphabet { Dos = 0, Windows = 1, Koi8 = 2 };

/// The characters of an alphabet in their paired order. KOI8 has only the 64 letters.
[[nodiscard]] std::string_view getCodeStr(Alphabet alphabet);

/// Replaces each character of `from` by the one at the same position of `to`, where there is one.
[[nodiscard]] std::string recodeStr(std::string_view text, std::string_view from, std::string_view to);

}  // namespace core
