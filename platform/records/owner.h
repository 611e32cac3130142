#pragma once

// Owner names are kept only as salted, slowly derived hashes, so that a copied file does not give them away.

#include <string>
#include <string_view>

namespace records {

inline constexpr std::size_t kOwnerSaltSize = 16;

/// The hash of an owner name under a salt; empty when the derivation failed.
[[nodiscard]] std::string ownerHash(std::string_view name, std::string_view salt);

/// Whether the name is the one whose hash is kept, compared in constant time.
[[nodiscard]] bool isOwner(std::string_view name, std::string_view salt, std::string_view hash);

}  // namespace records
