#pragma once

// TfInitCrypto: keystrokes that are mixed into the system's randomness before a key is made.

namespace sealbeta {

inline constexpr int kKeystrokes = 17;

/// Asks for kKeystrokes characters, one dialog each, and mixes each with the moment it came. False when the user
/// closed the dialog or pressed Enter instead.
[[nodiscard]] bool gatherKeystrokes();

}  // namespace sealbeta
