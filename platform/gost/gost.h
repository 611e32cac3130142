#pragma once

// GOST R 34.11-94 hashing, GOST 28147-89 encryption and GOST R 34.10-2001 signatures and mutual keys, all with the
// test parameters of the standards' own worked examples. Numbers are big-endian bytes throughout, with two exceptions
// that the key files fix: a digest is taken as a number with its first byte least significant, and a point is
// X, Y and 36 zero bytes (so that its first 32 bytes serve as a key).

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform::gost {

using Digest = std::array<std::uint8_t, 32>;
using CipherKey = std::array<std::uint8_t, 32>;
using SecretKey = std::array<std::uint8_t, 32>;
using Point = std::array<std::uint8_t, 100>;
using Signature = std::array<std::uint8_t, 64>;
using Iv = std::array<std::uint8_t, 8>;

inline constexpr std::size_t kBlockSize = 8;

/// The bytes of the system's secure source; the process ends rather than go on without them.
void fillRandom(std::span<std::uint8_t> buffer);

/// GOST R 34.11-94 with the test parameter set, over pieces fed in turn.
class Hasher {
public:
    Hasher();
    Hasher(const Hasher&) = delete;
    Hasher& operator=(const Hasher&) = delete;
    ~Hasher();

    void update(std::string_view bytes);
    [[nodiscard]] Digest finish();

private:
    struct Handle;
    Handle* handle_;
};

/// GOST R 34.11-94 with the standard's test parameter set, as the token library's files are hashed. Certificate
/// fingerprints take the CryptoPro set instead (platform::certs::hashWithCryptoProParameters), and the two differ.
[[nodiscard]] Digest hashWithTestParameters(std::string_view bytes);

// GOST 28147-89, in place. ECB takes whole blocks only (false otherwise); CFB, the standard's gamma with feedback,
// any length.
[[nodiscard]] bool encryptEcb(const CipherKey& key, std::span<char> bytes);
[[nodiscard]] bool decryptEcb(const CipherKey& key, std::span<char> bytes);
[[nodiscard]] bool encryptCfb(const CipherKey& key, const Iv& iv, std::span<char> bytes);
[[nodiscard]] bool decryptCfb(const CipherKey& key, const Iv& iv, std::span<char> bytes);

// GOST R 34.10-2001.
[[nodiscard]] SecretKey makeSecretKey();
/// Empty for a secret key that is zero or not below the group's order.
[[nodiscard]] std::optional<Point> publicKeyOf(const SecretKey& secret);
[[nodiscard]] std::optional<Signature> sign(const SecretKey& secret, const Digest& digest);
/// False also for a point that is not on the curve.
[[nodiscard]] bool verify(const Point& publicKey, const Digest& digest, const Signature& signature);
/// The secret key times the peer's point, which must be on the curve; both sides reach the same point.
[[nodiscard]] std::optional<Point> mutualKey(const SecretKey& secret, const Point& peer);

}  // namespace platform::gost
