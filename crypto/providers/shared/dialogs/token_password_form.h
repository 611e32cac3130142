#pragma once

// TfEtokenPsw: the password of a token, when the token library needs one.

#include "platform/os/encoding.h"

#include <optional>

namespace providers {

inline constexpr int kLongestTokenPassword = 30;

/// Modal over the current window; nothing when cancelled.
[[nodiscard]] std::optional<WinText> askTokenPassword();

}  // namespace providers
