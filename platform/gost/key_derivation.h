#pragma once

// Key derivation from passwords and the plain digest, for the parts of the program that keep secrets of their own.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::gost {

enum class Derivation {
    Pbkdf2Sha256,  ///< PBKDF2 with HMAC-SHA-256; the cost is the number of iterations.
    Scrypt,        ///< scrypt with r = 8 and p = 1; the cost is N.
};

/// `size` bytes derived from a passphrase and a salt. Nothing when libgcrypt refuses, as it does an empty passphrase.
[[nodiscard]] std::optional<std::string> deriveKey(Derivation derivation, std::string_view passphrase,
                                                   std::string_view salt, unsigned long cost, std::size_t size);

[[nodiscard]] std::string sha256(std::string_view bytes);

}  // namespace platform::gost
