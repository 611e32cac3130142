#pragma once

// Keys and their packets; see docs/formats/rsa-keyrings.md.

#include "crypto/rsa/engine/number.h"

namespace rsa {

inline constexpr std::size_t kKeyIdSize = 8;

struct PublicKey {
    std::uint32_t created = 0;
    Number n;
    Number e;

    /// The last eight bytes of the modulus.
    [[nodiscard]] std::string id() const;

    /// The digest of the modulus and the exponent.
    [[nodiscard]] std::string fingerprint() const;
};

struct SecretKey : PublicKey {
    SecretNumbers secret;
};

/// Six hexadecimal digits, which is how people and payment orders name a key.
[[nodiscard]] std::string keyIdText(std::string_view keyId);

/// The fields that open the body of either kind of key packet. The reader fails at another version or algorithm.
PublicKey readPublicFields(FieldReader& fields);

/// Whether the fields that follow them in a secret-key packet need a pass phrase.
[[nodiscard]] bool isProtected(std::string_view secretFields);

enum class UnlockError { Damaged, BadPassPhrase };

[[nodiscard]] std::variant<SecretKey, UnlockError> unlock(const PublicKey& key, std::string_view secretFields,
                                                          std::string_view passPhrase);

[[nodiscard]] std::string publicKeyPacket(const PublicKey& key);

/// An empty pass phrase leaves the key unprotected.
[[nodiscard]] std::string secretKeyPacket(const SecretKey& key, std::string_view passPhrase);

}  // namespace rsa
