#include "platform/records/owner.h"

#include <gcrypt.h>

namespace records {
namespace {

constexpr std::size_t kHashSize = 32;
// An owner name has at most eight characters: the derivation must cost a guesser dearly.
constexpr unsigned long kIterations = 100'000;

}  // namespace

std::string ownerHash(std::string_view name, std::string_view salt)
{
    [[maybe_unused]] static const char* const version = gcry_check_version(nullptr);
    std::string hash(kHashSize, '\0');
    // libgcrypt refuses an empty passphrase, and an empty name is never an owner.
    if (name.empty() || gcry_kdf_derive(name.data(), name.size(), GCRY_KDF_PBKDF2, GCRY_MD_SHA256, salt.data(),
                                        salt.size(), kIterations, hash.size(), hash.data()) != 0)
        return {};
    return hash;
}

bool isOwner(std::string_view name, std::string_view salt, std::string_view hash)
{
    const std::string derived = ownerHash(name, salt);
    if (derived.empty() || derived.size() != hash.size())
        return false;
    unsigned char difference = 0;
    for (std::size_t index = 0; index < hash.size(); ++index)
        difference |= static_cast<unsigned char>(derived[index] ^ hash[index]);
    return difference == 0;
}

}  // namespace records
