#pragma once

#include "crypto/rsa/engine/bytes.h"
#include "platform/gost/gcrypt_start.h"

#include <memory>
#include <optional>
#include <span>

struct gcry_cipher_handle;
struct gcry_md_handle;

namespace rsa {

inline constexpr std::size_t kDigestSize = 16;
inline constexpr std::size_t kCipherKeySize = 16;
inline constexpr std::size_t kCipherBlockSize = 8;

/// Must come before the first call of libgcrypt; any number of times, from any thread.
using platform::gost::startGcrypt;

/// False on a system that is set up to refuse ciphers and digests of this age.
[[nodiscard]] bool algorithmsAvailable();

class Md5 {
public:
    Md5();

    void update(std::string_view bytes);

    /// Ends the digest. The view lasts as long as this object.
    [[nodiscard]] std::string_view finish();

private:
    std::unique_ptr<gcry_md_handle, void (*)(gcry_md_handle*)> handle_;
};

/// IDEA in 64-bit CFB mode, starting from a register of zeros. Pieces of any size make one stream.
class IdeaCfb {
public:
    explicit IdeaCfb(std::string_view key);

    void encrypt(std::span<char> bytes);
    void decrypt(std::span<char> bytes);

    /// Starts a new cipher block here, from the last eight cipher bytes. The formats do so after each of their fields.
    void realign();

private:
    std::unique_ptr<gcry_cipher_handle, void (*)(gcry_cipher_handle*)> handle_;
};

/// An empty pass phrase gives no key.
[[nodiscard]] std::optional<Secret> passPhraseKey(std::string_view passPhrase);

enum class Zeros { Allowed, Excluded };

void randomBytes(std::span<char> buffer, Zeros zeros = Zeros::Allowed);

}  // namespace rsa
