/*
 * Derives keys and computes SHA-256 digests through libgcrypt, which each function starts first.
 */
#include "platform/gost/key_derivation.h"

#include "platform/gost/gcrypt_start.h"

#include <gcrypt.h>

namespace platform::gost {

std::optional<std::string> deriveKey(Derivation derivation, std::string_view passphrase, std::string_view salt,
                                     unsigned long cost, std::size_t size)
{
    startGcrypt();
    constexpr unsigned long kScryptParallelism = 1;
    const bool scrypt = derivation == Derivation::Scrypt;
    std::string key(size, '\0');
    // The library's parameters change meaning with the algorithm. For scrypt the subalgorithm slot
    // carries N and the iteration slot p: a cost of 16384 goes in as 16384 and 1. For PBKDF2 they
    // carry SHA-256 and the cost.
    if (passphrase.empty() ||
        gcry_kdf_derive(passphrase.data(), passphrase.size(), scrypt ? GCRY_KDF_SCRYPT : GCRY_KDF_PBKDF2,
                        scrypt ? static_cast<int>(cost) : GCRY_MD_SHA256, salt.data(), salt.size(),
                        scrypt ? kScryptParallelism : cost, key.size(), key.data()) != 0)
        return std::nullopt;
    return key;
}

std::string sha256(std::string_view bytes)
{
    startGcrypt();
    std::string digest(gcry_md_get_algo_dlen(GCRY_MD_SHA256), '\0');
    gcry_md_hash_buffer(GCRY_MD_SHA256, digest.data(), bytes.data(), bytes.size());
    return digest;
}

}  // namespace platform::gost
