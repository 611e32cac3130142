/*
 * Wraps libgcrypt's MD5 and IDEA in objects that own their handles, and draws random bytes. Both
 * handles are opened only after startGcrypt, and errors from opening, keying and ciphering become
 * exceptions through require. passPhraseKey links the two algorithms: the digest of a pass phrase
 * has the 16 bytes that an IDEA key needs.
 */
#include "crypto/rsa/engine/primitives.h"

#include "platform/os/random.h"

#include <gcrypt.h>

#include <stdexcept>

namespace rsa {
namespace {

// Bytes past this limit don't count: two pass phrases that agree in their first 255 bytes give the
// same key.
constexpr std::size_t kLongestPassPhrase = 255;

// Once the algorithms are known to be available, only a lack of memory gets here.
void require(gcry_error_t error)
{
    if (error != 0)
        throw std::runtime_error(gcry_strerror(error));
}

gcry_md_hd_t openMd5()
{
    startGcrypt();
    gcry_md_hd_t handle = nullptr;
    require(gcry_md_open(&handle, GCRY_MD_MD5, 0));
    return handle;
}

gcry_cipher_hd_t openIdea()
{
    startGcrypt();
    gcry_cipher_hd_t handle = nullptr;
    // Without the sync flag, gcry_cipher_sync in realign would have no effect.
    require(gcry_cipher_open(&handle, GCRY_CIPHER_IDEA, GCRY_CIPHER_MODE_CFB, GCRY_CIPHER_ENABLE_SYNC));
    return handle;
}

}  // namespace

bool algorithmsAvailable()
{
    startGcrypt();
    return gcry_md_test_algo(GCRY_MD_MD5) == 0 && gcry_cipher_test_algo(GCRY_CIPHER_IDEA) == 0;
}

Md5::Md5() : handle_(openMd5(), gcry_md_close) {}

void Md5::update(std::string_view bytes)
{
    gcry_md_write(handle_.get(), bytes.data(), bytes.size());
}

std::string_view Md5::finish()
{
    return {reinterpret_cast<const char*>(gcry_md_read(handle_.get(), GCRY_MD_MD5)), kDigestSize};
}

IdeaCfb::IdeaCfb(std::string_view key) : handle_(openIdea(), gcry_cipher_close)
{
    require(gcry_cipher_setkey(handle_.get(), key.data(), key.size()));
}

void IdeaCfb::encrypt(std::span<char> bytes)
{
    // With no input buffer given, libgcrypt works in place.
    require(gcry_cipher_encrypt(handle_.get(), bytes.data(), bytes.size(), nullptr, 0));
}

void IdeaCfb::decrypt(std::span<char> bytes)
{
    require(gcry_cipher_decrypt(handle_.get(), bytes.data(), bytes.size(), nullptr, 0));
}

void IdeaCfb::realign()
{
    require(gcry_cipher_sync(handle_.get()));
}

std::optional<Secret> passPhraseKey(std::string_view passPhrase)
{
    if (passPhrase.empty())
        return std::nullopt;
    Md5 md5;
    md5.update(passPhrase.substr(0, kLongestPassPhrase));
    return Secret(md5.finish());
}

void randomBytes(std::span<char> buffer, Zeros zeros)
{
    platform::fillRandom(std::as_writable_bytes(buffer));
    if (zeros == Zeros::Allowed)
        return;
    for (char& byte : buffer) {
        // The inner call allows zeros, so this loop does the redrawing, not a recursion.
        while (byte == 0)
            randomBytes({&byte, 1});
    }
}

}  // namespace rsa
