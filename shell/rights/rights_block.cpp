#include "shell/rights/rights_block.h"

#include "platform/os/format_text.h"

#include <algorithm>
#include <gcrypt.h>
#include <stdexcept>

namespace shell {
namespace {

constexpr std::size_t kRightBits = 16;
constexpr std::size_t kNumberDigits = 4;

// scrypt takes 16 MiB at this cost. Changing either value locks every person out.
constexpr int kScryptCost = 16384;
constexpr std::string_view kSaltPrefix = "rights.dat:";

void startGcrypt()
{
    [[maybe_unused]] static const char* const version = gcry_check_version(nullptr);
}

std::string withoutZeros(std::string bytes)
{
    std::ranges::replace(bytes, '\0', '\xFF');
    return bytes;
}

std::string keyStream(std::string_view digest, std::string_view key)
{
    startGcrypt();
    const std::string text = std::string(digest).append(key);
    std::string hash(gcry_md_get_algo_dlen(GCRY_MD_SHA256), '\0');
    gcry_md_hash_buffer(GCRY_MD_SHA256, hash.data(), text.data(), text.size());
    return withoutZeros(hash.substr(0, kDigestSize));
}

}  // namespace

std::string passwordDigest(std::string_view password, std::string_view loginName)
{
    startGcrypt();
    std::string padded(password);
    padded.resize(kLongestPassword, '\0');
    const std::string salt = std::string(kSaltPrefix).append(loginName);

    std::string digest(kDigestSize, '\0');
    if (const gcry_error_t error = gcry_kdf_derive(padded.data(), padded.size(), GCRY_KDF_SCRYPT, kScryptCost,
                                                   salt.data(), salt.size(), 1, digest.size(), digest.data()))
        throw std::runtime_error(gcry_strerror(error));
    return withoutZeros(digest);
}

std::string plainRightsBlock(Grant grant)
{
    std::string block;
    for (std::size_t bit = 0; bit < kRightBits; ++bit)
        block += sharesRight(grant.rights, account::Right{1u << bit}) ? '1' : '0';
    block += formatText("%04d", grant.number);

    unsigned sum = 0;
    for (const unsigned char character : block)
        sum += character;
    return block + static_cast<char>(sum) + static_cast<char>(sum >> 8);
}

std::optional<Grant> parseRightsBlock(std::string_view plain)
{
    if (plain.size() != kRightsBlockSize)
        return std::nullopt;

    Grant grant;
    for (std::size_t bit = 0; bit < kRightBits; ++bit) {
        if (plain[bit] == '1')
            grant.rights = grant.rights | account::Right{1u << bit};
    }
    for (const char digit : plain.substr(kRightBits, kNumberDigits))
        grant.number = grant.number * 10 + (digit - '0');

    // Writing it anew tests the checksum and every character at once.
    return grant.number >= 0 && plainRightsBlock(grant) == plain ? std::optional(grant) : std::nullopt;
}

std::string scramble(std::string_view block, std::string_view digest, std::string_view key)
{
    const std::string stream = keyStream(digest, key);
    std::string result(block);
    for (std::size_t i = 0; i < result.size(); ++i) {
        if (const char mixed = static_cast<char>(result[i] ^ stream[i % stream.size()]))
            result[i] = mixed;
    }
    return result;
}

}  // namespace shell
