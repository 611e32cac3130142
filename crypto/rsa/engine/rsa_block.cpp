/*
 * Pads data to the length of the modulus for RSA, and takes it out again. makeBlock writes the
 * older layout: 0, data, 0, padding, type. readBlock also accepts the standard one, 0, type,
 * padding, 0, data, and hasStandardLayout tells the two apart by a few bytes. Both readers get the
 * block without its leading zero.
 */
#include "crypto/rsa/engine/rsa_block.h"

#include "crypto/rsa/engine/primitives.h"

#include <algorithm>

namespace rsa {
namespace {

constexpr char kSignaturePadding = '\xFF';
constexpr std::string_view kMd5Prefix{"\x30\x20\x30\x0C\x06\x08\x2A\x86\x48\x86\xF7\x0D\x02\x05\x05\x00\x04\x10", 18};

constexpr std::size_t kSmallestStandardBlock = 47;

// How far from the end of a standard signature the zero byte of its MD5 prefix lies. The older layout has padding
// there.
constexpr std::size_t kPrefixZeroFromEnd = 19;

bool isType(std::uint8_t byte)
{
    return BlockType{byte} == BlockType::Signature || BlockType{byte} == BlockType::SessionKey;
}

bool hasStandardLayout(std::string_view block)
{
    if (block.size() < kSmallestStandardBlock || !isType(byteAt(block, 1)))
        return false;
    // In the older layout the second byte is data, and it is 1 too when an algorithm byte precedes
    // a signed digest. The byte 19 from the end then decides: a standard signature ends in 18
    // prefix and 16 digest bytes, and the prefix's zero at index 15 lies 34 - 15 = 19 from the
    // end.
    const bool couldBeOlder = block[1] == 1 && isType(block.back()) && block[block.size() - kPrefixZeroFromEnd] != 0;
    return !couldBeOlder;
}

bool isPadding(BlockType type, std::string_view padding)
{
    // Session key padding is random, so there is nothing to compare it with.
    return type == BlockType::SessionKey || padding.find_first_not_of(kSignaturePadding) == std::string_view::npos;
}

// Type, padding, 0, data.
std::optional<Secret> readStandard(BlockType type, std::string_view body)
{
    const std::size_t zero = body.find('\0');
    if (BlockType(body.front()) != type || zero == std::string_view::npos || !isPadding(type, body.substr(1, zero - 1)))
        return std::nullopt;

    const std::string_view data = body.substr(zero + 1);
    if (type == BlockType::SessionKey)
        return Secret(data);
    if (!data.starts_with(kMd5Prefix))
        return std::nullopt;
    return Secret(data.substr(kMd5Prefix.size()));
}

// Data, 0, padding, type.
std::optional<Secret> readOlder(BlockType type, std::string_view body)
{
    if (BlockType(body.back()) != type)
        return std::nullopt;
    body.remove_suffix(1);

    // Data may hold zeros but padding may not, so the last zero is the separator.
    const std::size_t zero = body.rfind('\0');
    if (zero == std::string_view::npos || !isPadding(type, body.substr(zero + 1)))
        return std::nullopt;
    return Secret(body.substr(0, zero));
}

}  // namespace

Number makeBlock(BlockType type, std::string_view data, const Number& modulus)
{
    Secret block(modulus.byteCount());
    char* const last = block.data() + block.size() - 1;
    // With 17 bytes of data and a 128-byte modulus, the data takes bytes 1 to 17, the padding 19
    // to 126 and the type 127. Bytes 0 and 18 stay as Secret made them and have to be zero. The
    // data must be at least three bytes shorter than the modulus.
    const std::span padding(std::ranges::copy(data, block.data() + 1).out + 1, last);
    if (type == BlockType::Signature)
        std::ranges::fill(padding, kSignaturePadding);
    else
        randomBytes(padding, Zeros::Excluded);
    *last = static_cast<char>(type);
    return Number::fromBytes(block.view());
}

std::optional<Secret> readBlock(BlockType type, const Number& block, const Number& modulus)
{
    const Secret bytes = block.toBytes(modulus.byteCount());
    if (bytes.size() < 2 || bytes.view().front() != 0)
        return std::nullopt;
    const std::string_view body = bytes.view().substr(1);
    return hasStandardLayout(bytes.view()) ? readStandard(type, body) : readOlder(type, body);
}

}  // namespace rsa
