#pragma once

// Names and passwords arrive in cp1251 and are kept in key files in cp866, through the library's own table: it is
// neither WIN2DOS nor iconv, and files made elsewhere depend on it.

#include <string>
#include <string_view>

namespace ukt {

/// Longest text argument that is taken; the rest is ignored.
inline constexpr std::size_t kTextLimit = 255;

/// The stored form of a caller's name or password: "ё", "Ё" and "№" become "е", "Е" and "N", then cp866.
[[nodiscard]] std::string storedText(const char* text);

/// A stored name as the caller spells it. The letters folded on the way in stay folded.
[[nodiscard]] std::string callerText(std::string_view stored);

}  // namespace ukt
