#pragma once

// Finding keys and judging them. Whatever goes wrong is told to the protocol.

#include "crypto/rsa/engine/keyring.h"
#include "crypto/rsa/engine/protocol.h"

namespace rsa {

inline constexpr int kPassPhraseAttempts = 3;

struct KeyQuery {
    /// A whole user ID, Latin letters in any case; "0x" and a key ID text; or empty, for the first key.
    std::string_view userId;
    std::string_view keyId;  ///< when it is set, the user ID is ignored

    bool print = false;
    bool refuseRevoked = false;
};

/// A key of a ring that outlives it, and the user ID under which it was found.
struct FoundKey {
    const RingKey& entry;
    std::string_view userId;
};

/// A disabled public key is found only by its key ID.
[[nodiscard]] std::optional<FoundKey> findKey(const Keyring& ring, const KeyQuery& query, Protocol& protocol);

struct KeyDetails {
    bool certifications = false;
    bool fingerprint = false;
};

/// Describes a key of that ring, which has a user ID.
void printKey(const Keyring& ring, const RingKey& entry, Protocol& protocol, KeyDetails details = {});

struct PassPhrase {
    std::string_view text;
    bool expected = true;  ///< false when the call only checks signatures, and so has nothing to complain of
};

[[nodiscard]] std::variant<SecretKey, UnlockError> getSecretKey(const Keyring& ring, const FoundKey& found,
                                                                PassPhrase passPhrase, Protocol& protocol);

/// Finds and unlocks.
[[nodiscard]] std::optional<SecretKey> getSecretKey(const Keyring& ring, const KeyQuery& query, PassPhrase passPhrase,
                                                    Protocol& protocol);

/// Warns of a key that is not fully certified. False when its signatures count for nothing.
[[nodiscard]] bool trustSigner(const FoundKey& found, Protocol& protocol);

/// The same for a key to encrypt with; the ring then remembers that it was approved, if it can be written.
[[nodiscard]] bool trustRecipient(const Keyring& ring, const FoundKey& found, Protocol& protocol);

}  // namespace rsa
