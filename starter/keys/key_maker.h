#pragma once

// Real keys come from the bank. These are for the practice installation and for tests.

#include "crypto/rsa/engine/key.h"

namespace starter {

struct NamedKey {
    std::string userId;  ///< cp866; what IdentRSA or KeyBank must say
    rsa::SecretKey key;
};

/// A fresh 1024-bit key.
[[nodiscard]] NamedKey makeKey(std::string_view userId);

// A keyring file is such records, one after another.

/// Marked as completely certified, so that using it draws no warning.
[[nodiscard]] std::string publicRecord(const NamedKey& named);

/// The pass phrase is cp866; an empty one leaves the key unprotected. Write the ring with Privacy::OwnerOnly.
[[nodiscard]] std::string secretRecord(const NamedKey& named, std::string_view passPhrase);

}  // namespace starter
