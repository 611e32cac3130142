#pragma once

// Keys of an older carrier: one secret key in DB\CRYPT\ckd.key below the carrier's folder.

#include <string>
#include <string_view>

namespace sealbeta {

/// What "a:/" is when no carrier path is given.
inline constexpr std::string_view kFloppy = "a:/";

// Codes of the carrier operations, which callers compare with.
inline constexpr int kMakeOk = 0;
inline constexpr int kCarrierExists = 13;

/// Makes a carrier at the path (after asking whether to replace one that is there), or uses the existing carrier,
/// and generates its secret key under the password (cp866; empty for none). 0, or the code that was reported. A key
/// that the existing carrier holds stays, and nothing is generated: only the user's yes to the question above lets
/// a key go. Relative paths, here and below, are the installation folder's.
[[nodiscard]] int makeKey(bool createCarrier, std::string_view carrierPath, std::string_view password);

/// Protects a key file that has no password yet; the carrier is checked first when a path is given.
[[nodiscard]] int protectKey(std::string_view carrierPath, std::string_view keyFile, std::string_view password);

}  // namespace sealbeta
