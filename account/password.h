#pragma once

// Keeps passwords in settings files from being read at a glance. This is scrambling, not encryption.

#include <optional>
#include <string>
#include <string_view>

namespace account {

inline constexpr std::size_t kLongestStoredPassword = 15;

/// 32 hexadecimal digits, or an empty text for an empty password. Refuses a longer password rather than cut it.
[[nodiscard]] std::optional<std::string> codePwd(std::string_view password);

/// Empty for an empty or damaged text.
[[nodiscard]] std::string decodePwd(std::string_view stored);

}  // namespace account
