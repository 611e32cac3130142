#include "shell/rights/rights_block.h"

#include "platform/gost/key_derivation.h"
#include "platform/os/byte_order.h"
#include "platform/os/format_text.h"

#include <algorithm>
#include <stdexcept>

namespace shell {
namespace {

constexpr std::size_t kRightBits = 16;
constexpr std::size_t kNumberDigits = 4;

// scrypt takes 16 MiB at this cost. Changing either value locks every person out.
constexpr int kScryptCost = 16384;
constexpr std::string_view kSaltPrefix = "rights.dat:";

std::string withoutZeros(std::string bytes)
{
    std::ranges::replace(bytes, '\0', '\xFF');
    return bytes;
}

std::string keyStream(std::string_view digest, std::string_view key)
{
    return withoutZeros(platform::gost::sha256(std::string(digest).append(key)).substr(0, kDigestSize));
}

}  // namespace

std::string passwordDigest(std::string_view password, std::string_view loginName)
{
    std::string padded(password);
    padded.resize(kLongestPassword, '\0');
    const std::string salt = std::string(kSaltPrefix).append(loginName);
    const std::optional<std::string> digest =
        platform::gost::deriveKey(platform::gost::Derivation::Scrypt, padded, salt, kScryptCost, kDigestSize);
    if (!digest)
        throw std::runtime_error("the password digest cannot be derived");
    return withoutZeros(*digest);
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
    return block + platform::littleEndian(sum, 2);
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
