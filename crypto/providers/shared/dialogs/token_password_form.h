#pragma once

// TfEtokenPsw: the password of a token, when the token library or the certificate layer needs one.

#include "platform/os/encoding.h"

#include <optional>
#include <string>

namespace providers {

inline constexpr int kLongestTokenPassword = 30;

/// Modal over the current window, on the interface thread whichever thread asks: a transport's session thread signs
/// too. Nothing when cancelled.
[[nodiscard]] std::optional<WinText> askTokenPassword();

/// The same as the certificate layer takes a token's PIN: the typed bytes.
[[nodiscard]] std::optional<std::string> tokenPinFromUser();

}  // namespace providers
