/*
 * Encrypts and decrypts buffers in place with GOST 28147-89 through libgcrypt. The four public
 * functions pick the mode and direction and share run, which opens a fresh handle per call, so no
 * chaining state carries over from one call to the next.
 */
#include "platform/gost/gcrypt_start.h"
#include "platform/gost/gost.h"

#include <gcrypt.h>

#include <memory>

namespace platform::gost {
namespace {

enum class Direction { Encrypt, Decrypt };

// GCRY_CIPHER_GOST28147 defaults to the S-box 1.2.643.2.2.30.0, the test set that the hash uses as well.
bool run(int mode, const CipherKey& key, const Iv* iv, std::span<char> bytes, Direction direction)
{
    startGcrypt();
    gcry_cipher_hd_t raw = nullptr;
    if (gcry_cipher_open(&raw, GCRY_CIPHER_GOST28147, mode, 0) != 0)
        return false;
    const std::unique_ptr<gcry_cipher_handle, void (*)(gcry_cipher_hd_t)> handle(raw, gcry_cipher_close);
    if (gcry_cipher_setkey(raw, key.data(), key.size()) != 0)
        return false;
    if (iv && gcry_cipher_setiv(raw, iv->data(), iv->size()) != 0)
        return false;
    // An empty span may have a null data pointer, and there is nothing to transform.
    if (bytes.empty())
        return true;
    // A null input of length 0 tells libgcrypt to work in place.
    const auto error = direction == Direction::Encrypt
                           ? gcry_cipher_encrypt(raw, bytes.data(), bytes.size(), nullptr, 0)
                           : gcry_cipher_decrypt(raw, bytes.data(), bytes.size(), nullptr, 0);
    return error == 0;
}

}  // namespace

bool encryptEcb(const CipherKey& key, std::span<char> bytes)
{
    // 12 bytes leave a remainder of 4 and are refused untouched, before libgcrypt is started; 0
    // bytes pass.
    return bytes.size() % kBlockSize == 0 && run(GCRY_CIPHER_MODE_ECB, key, nullptr, bytes, Direction::Encrypt);
}

bool decryptEcb(const CipherKey& key, std::span<char> bytes)
{
    return bytes.size() % kBlockSize == 0 && run(GCRY_CIPHER_MODE_ECB, key, nullptr, bytes, Direction::Decrypt);
}

bool encryptCfb(const CipherKey& key, const Iv& iv, std::span<char> bytes)
{
    return run(GCRY_CIPHER_MODE_CFB, key, &iv, bytes, Direction::Encrypt);
}

bool decryptCfb(const CipherKey& key, const Iv& iv, std::span<char> bytes)
{
    return run(GCRY_CIPHER_MODE_CFB, key, &iv, bytes, Direction::Decrypt);
}

}  // namespace platform::gost
