#include "crypto/rsa/engine/key.h"
#include "crypto/rsa/engine/primitives.h"
#include "crypto/rsa/engine/protocol.h"
#include "crypto/rsa/engine/rsa_block.h"

#include <gtest/gtest.h>

#include <numeric>

namespace rsa {
namespace {

std::string fromHex(std::string_view hex)
{
    std::string bytes;
    for (; !hex.empty(); hex.remove_prefix(2))
        bytes += static_cast<char>(std::stoi(std::string(hex.substr(0, 2)), nullptr, 16));
    return bytes;
}

const std::string kIdeaKey = fromHex("00010002000300040005000600070008");
const std::string kZero(1, '\0');

TEST(IdeaCfb, EncryptsThePublishedBlock)
{
    // Cipher bytes become the register, and a block of zeros then shows what the register encrypts to.
    std::string bytes = fromHex("0000000100020003") + std::string(8, '\0');
    IdeaCfb(kIdeaKey).decrypt(bytes);
    EXPECT_EQ(bytes.substr(8), fromHex("11FBED2B01986DE5"));
}

TEST(IdeaCfb, RealignsOnlyWhenToldTo)
{
    std::string bytes(26, '\0');
    std::iota(bytes.begin(), bytes.end(), 0);
    const std::span all(bytes);

    IdeaCfb cipher(kIdeaKey);
    cipher.encrypt(all.first(10));
    cipher.realign();
    cipher.encrypt(all.subspan(10, 3));
    cipher.encrypt(all.subspan(13));
    EXPECT_EQ(bytes, fromHex("28D22F250BE9050EC5988CA81707938BB9F8949F95558909E8B6"));
}

TEST(Numbers, PublicOperationChecksItsOperands)
{
    using Result = std::variant<Number, PowerError>;
    EXPECT_TRUE(mpModExp(65, 17, 3233) == Result(Number(2790)));
    EXPECT_TRUE(mpModExp(65, 0, 3233) == Result(Number(1)));
    EXPECT_TRUE(mpModExp(65, 17, 0) == Result(PowerError::ZeroModulus));
    EXPECT_TRUE(mpModExp(3233, 17, 3233) == Result(PowerError::BaseTooLarge));
    EXPECT_TRUE(mpModExp(65, 3233, 3233) == Result(PowerError::ExponentTooLarge));
}

TEST(Numbers, SecretOperationTakesThePrimesInEitherOrder)
{
    EXPECT_TRUE(rsaSecret(2790, {.d = 413, .p = 53, .q = 61, .u = 38}) == 65);
    EXPECT_TRUE(rsaSecret(2790, {.d = 413, .p = 61, .q = 53, .u = 20}) == 65);
}

TEST(Numbers, SecretOperationSurvivesFactorsThatAreNoPrimes)
{
    for (const auto& [p, q] : {std::pair{2UL, 2UL}, {7UL, 7UL}, {4UL, 6UL}, {2UL, 9UL}})
        EXPECT_TRUE(rsaSecret(0, {.d = 5, .p = p, .q = q, .u = 0}) < p * q) << p << ' ' << q;
}

TEST(RsaBlock, ReadsBothLayoutsButOnlyOfTheExpectedType)
{
    using enum BlockType;
    const std::string prefix = fromHex("3020300C06082A864886F70D020505000410");
    const std::string digest(16, 'd');
    const std::string key = "\x01" + std::string(18, 'k');
    const auto ones = [](std::size_t count) { return std::string(count, '\xFF'); };
    const auto free = [](std::size_t count) { return std::string(count, 'r'); };
    const auto standard = [&](const std::string& end) { return kZero + "\x01" + ones(91) + kZero + prefix + end; };

    const struct {
        std::string_view what;
        BlockType type;
        std::string block;
        std::optional<std::string> data;
    } cases[] = {
        {"older", Signature, kZero + "\x01" + digest + kZero + ones(108) + "\x01", "\x01" + digest},
        {"standard", Signature, standard(digest), digest},
        {"digest ends in 1", Signature, standard(free(15) + "\x01"), free(15) + "\x01"},
        {"digest ends in 2", Signature, standard(free(15) + "\x02"), free(15) + "\x02"},
        {"older key", SessionKey, kZero + key + kZero + free(106) + "\x02", key},
        {"standard key", SessionKey, kZero + "\x02" + free(106) + kZero + key, key},
        {"free padding, older", Signature, kZero + "\x01" + digest + kZero + free(108) + "\x02"},
        {"free padding, standard", Signature, kZero + "\x02" + free(109) + kZero + digest},
        {"bad padding", Signature, kZero + "\x01" + digest + kZero + ones(107) + "r\x01"},
        {"first byte", Signature, "\x01\x01" + digest + kZero + ones(108) + "\x01"},
        {"no prefix", Signature, kZero + "\x01" + ones(109) + kZero + digest},
        {"signature as key", SessionKey, kZero + key + kZero + ones(106) + "\x01"},
    };
    for (const auto& [what, type, block, data] : cases) {
        ASSERT_EQ(block.size(), 128U) << what;
        const auto read = readBlock(type, Number::fromBytes(block), Number::fromBytes(ones(128)));
        EXPECT_EQ(read ? std::optional(std::string(read->view())) : std::nullopt, data) << what;
    }
}

TEST(RsaBlock, SessionKeyPaddingHasNoZero)
{
    const Number modulus = Number::fromBytes(std::string(128, '\xFF'));
    for (int round = 0; round < 50; ++round) {
        const Secret block = makeBlock(BlockType::SessionKey, std::string(19, 'k'), modulus).toBytes(128);
        ASSERT_EQ(block.view().rfind('\0'), 20U);
    }
}

TEST(SecretKeyPacket, RealignsTheCipherAfterEachNumber)
{
    const SecretKey key{{0x01020304, 3233, 17}, {413, 53, 61, 38}};
    const std::string bytes = secretKeyPacket(key, "abc");
    ASSERT_EQ(bytes.substr(0, 19), fromHex("950027"
                                           "02"
                                           "01020304"
                                           "0000"
                                           "01"
                                           "000C0CA1"
                                           "000511"
                                           "01"));

    // By hand: each field is combined with the encryption of the eight cipher bytes before it.
    const std::string passKey = fromHex("900150983CD24FB0D6963F7D28E17F72");
    std::string cipherText = bytes.substr(19, 8);
    std::string plain;
    FieldReader fields(std::string_view(bytes).substr(27));
    for (int number = 0; number < 4; ++number) {
        const std::string body(readMpiBody(fields));
        std::string piece = cipherText.substr(cipherText.size() - 8) + body;
        IdeaCfb(passKey).decrypt(piece);
        plain += piece.substr(8);
        cipherText += body;
    }
    EXPECT_EQ(plain, fromHex("019D"
                             "35"
                             "3D"
                             "26"));
    EXPECT_EQ(fields.rest(), bigEndian(9 + 1 + 0x9D + 6 + 53 + 6 + 61 + 6 + 38, 2));
}

TEST(Protocol, RoundsTimeStampsToTheMinute)
{
    EXPECT_EQ(dateText(662'716'799), "1991/01/01");
    EXPECT_EQ(timeStampText(951'868'770), "2000/03/01 00:00 GMT");
    EXPECT_EQ(timeStampText(0), std::string(10, ' '));
}

}  // namespace
}  // namespace rsa
