#include "platform/records/owner.h"

#include "platform/gost/key_derivation.h"

namespace records {
namespace {

constexpr std::size_t kHashSize = 32;
// An owner name has at most eight characters: the derivation must cost a guesser dearly.
constexpr unsigned long kIterations = 100'000;

}  // namespace

std::string ownerHash(std::string_view name, std::string_view salt)
{
    // An empty name is never an owner, and derives nothing.
    return platform::gost::deriveKey(platform::gost::Derivation::Pbkdf2Sha256, name, salt, kIterations, kHashSize)
        .value_or(std::string());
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
