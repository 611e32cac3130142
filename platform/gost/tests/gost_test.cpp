/*
 * Checks the hash, the block cipher, signatures and key agreement of platform::gost, partly
 * against fixed answers and partly by having one operation undo or confirm another. The helpers at
 * the top turn bytes into upper-case hexadecimal text and back, so that expected values can stand
 * as strings. Tests that make fresh secret keys check only relations between results, since no
 * fixed answer can exist for them. ASSERT guards the steps whose results are dereferenced or used
 * later, EXPECT the rest.
 */
#include "platform/gost/gost.h"

#include <gtest/gtest.h>

#include <string>

namespace gost = platform::gost;

namespace {

std::string hex(std::string_view bytes)
{
    std::string text;
    // The byte is unsigned so that the shift gives an index from 0 to 15: 0xB2 picks digits 11 and
    // 2, "B2".
    for (const unsigned char byte : bytes)
        text += "0123456789ABCDEF"[byte >> 4], text += "0123456789ABCDEF"[byte & 15];
    return text;
}

template <std::size_t N>
std::string hex(const std::array<std::uint8_t, N>& bytes)
{
    return hex(std::string_view(reinterpret_cast<const char*>(bytes.data()), N));
}

std::string joined(std::string_view first, std::string_view second)
{
    std::string text;
    text.reserve(first.size() + second.size());
    text.append(first).append(second);
    return text;
}

template <std::size_t N>
std::array<std::uint8_t, N> bytesOf(std::string_view hexText)
{
    std::array<std::uint8_t, N> bytes{};
    // Two digits make one byte, so "7A92" gives 0x7A, 0x92. A shorter text leaves the remaining
    // bytes 0; the text must not hold more than 2 * N digits, because the index is not checked
    // against N.
    for (std::size_t i = 0; i < hexText.size() / 2; ++i)
        bytes[i] = static_cast<std::uint8_t>(std::stoi(std::string(hexText.substr(2 * i, 2)), nullptr, 16));
    return bytes;
}

// The worked example of GOST R 34.10-2001, appendix A.
constexpr char kSecret[] = "7A9272D8038074120258836CAF832389E52A0FBFAC23AF3B3E13E06EF6810BA5";
constexpr char kPublicX[] = "7F2B49E270DB6D90D8595BEC458B50C58585BA1D4E9B788F6689DBD8E56FD80B";
constexpr char kPublicY[] = "26F1B489D6701DD185C8413A977B3CBBAF64D1C593D26627DFFB101A87FF77DA";
constexpr char kE[] = "2DFBC1B372D89A1188C09C52E0EEC61FCE52032AB1022E8E67ECE6672B043EE5";
constexpr char kR[] = "41AA28D2F1AB148280CD9ED56FEDA41974053554A42767B83AD043FD39DC0493";
constexpr char kS[] = "01456C64BA4642A1653C235A98A60249BCD6D3F746B631DF928014F6C5BF9C40";

gost::Digest exampleDigest()
{
    // A digest is read as a number with its first byte least significant.
    auto e = bytesOf<32>(kE);
    // kE is written high byte first, 2D to E5, so the digest has to start with E5 and end with 2D.
    std::reverse(e.begin(), e.end());
    return e;
}

}  // namespace

TEST(Gost, HashAndCipherGiveTheKnownAnswers)
{
    EXPECT_EQ(hex(gost::hashWithTestParameters("")),
              "CE85B99CC46752FFFEE35CAB9A7B0278ABB4C2D2055CFF685AF4912C49490F8D");
    // Certificate fingerprints take the CryptoPro set, whose digest of "abc" begins B285056D.
    EXPECT_EQ(hex(gost::hashWithTestParameters("abc")),
              "F3134348C44FB1B2A277729E2285EBB5CB5E0F29C975BC753B70497C06A4D51D");

    gost::Hasher pieces;
    pieces.update("message digest");
    // An empty piece between others must leave the digest as it is, and so must the way the
    // message is cut.
    pieces.update("");
    EXPECT_EQ(pieces.finish(), gost::hashWithTestParameters("message digest"));

    gost::CipherKey key;
    for (std::size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<std::uint8_t>(i);
    std::string block(8, '\0');
    ASSERT_TRUE(gost::encryptEcb(key, block));
    EXPECT_EQ(hex(block), "66AA28CF3B24DDB9");
    ASSERT_TRUE(gost::decryptEcb(key, block));
    EXPECT_EQ(block, std::string(8, '\0'));

    // One byte short of a block: the cipher refuses it and does not pad.
    std::string partial(7, 'x');
    EXPECT_FALSE(gost::encryptEcb(key, partial));
}

TEST(Gost, FeedbackGammaIsCipherFeedback)
{
    gost::CipherKey key{};
    key[0] = 0x42;
    const gost::Iv iv{1, 2, 3, 4, 5, 6, 7, 8};
    // Thirteen bytes are one whole block and five bytes more, so the test also covers a last block
    // that is cut short.
    const std::string plain = "thirteen byte";

    // The first gamma is the encrypted initial vector; encryptEcb works in place, hence the copy.
    std::string gamma(iv.begin(), iv.end());
    ASSERT_TRUE(gost::encryptEcb(key, gamma));
    std::string cipher = plain;
    ASSERT_TRUE(gost::encryptCfb(key, iv, cipher));
    for (std::size_t i = 0; i < gost::kBlockSize; ++i)
        EXPECT_EQ(static_cast<char>(plain[i] ^ gamma[i]), cipher[i]) << i;

    // The next gamma comes from the cipher text, not from the gamma before it.
    std::string feedback = cipher.substr(0, 8);
    ASSERT_TRUE(gost::encryptEcb(key, feedback));
    // Byte 8 meets feedback[0] and byte 12 meets feedback[4]; the last three bytes of this gamma
    // go unused.
    for (std::size_t i = 8; i < plain.size(); ++i)
        EXPECT_EQ(static_cast<char>(plain[i] ^ feedback[i - 8]), cipher[i]) << i;

    ASSERT_TRUE(gost::decryptCfb(key, iv, cipher));
    EXPECT_EQ(cipher, plain);
}

TEST(Gost, TheStandardsExampleVerifies)
{
    const auto secret = bytesOf<32>(kSecret);
    const auto publicKey = gost::publicKeyOf(secret);
    ASSERT_TRUE(publicKey);
    // A public key is 100 bytes: X in bytes 0 to 31, Y in bytes 32 to 63, both high byte first,
    // then 36 zero bytes, which are the 72 zero digits here.
    EXPECT_EQ(hex(*publicKey), joined(joined(kPublicX, kPublicY), std::string(72, '0')));

    auto signature = bytesOf<64>(joined(kR, kS));
    EXPECT_TRUE(gost::verify(*publicKey, exampleDigest(), signature));

    // The signature is R followed by S, so this turns the last byte of S from 0x40 into 0x41.
    signature[63] ^= 1;
    EXPECT_FALSE(gost::verify(*publicKey, exampleDigest(), signature));
}

TEST(Gost, SignaturesVerifyOnlyForTheirKeyAndDigest)
{
    const auto secret = gost::makeSecretKey();
    const auto publicKey = gost::publicKeyOf(secret);
    const auto other = gost::publicKeyOf(gost::makeSecretKey());
    ASSERT_TRUE(publicKey && other);

    const auto digest = gost::hashWithTestParameters("payment order");
    const auto signature = gost::sign(secret, digest);
    ASSERT_TRUE(signature);
    EXPECT_TRUE(gost::verify(*publicKey, digest, *signature));
    EXPECT_FALSE(gost::verify(*other, digest, *signature));
    // The messages differ by the final full stop alone, which is enough to change the digest.
    EXPECT_FALSE(gost::verify(*publicKey, gost::hashWithTestParameters("payment order."), *signature));

    EXPECT_FALSE(gost::sign(gost::SecretKey{}, digest)) << "a zero secret key";
}

TEST(Gost, BothSidesReachOneMutualKey)
{
    const auto alice = gost::makeSecretKey();
    const auto bob = gost::makeSecretKey();
    const auto alicePublic = gost::publicKeyOf(alice);
    const auto bobPublic = gost::publicKeyOf(bob);
    ASSERT_TRUE(alicePublic && bobPublic);

    const auto one = gost::mutualKey(alice, *bobPublic);
    const auto two = gost::mutualKey(bob, *alicePublic);
    ASSERT_TRUE(one && two);
    EXPECT_EQ(*one, *two);

    auto offCurve = *bobPublic;
    // Byte 31 is the low byte of X, so Y now stands beside an X it does not belong to. Both
    // mutualKey and verify must refuse such a point.
    offCurve[31] ^= 1;
    EXPECT_FALSE(gost::mutualKey(alice, offCurve));
    EXPECT_FALSE(gost::verify(offCurve, gost::hashWithTestParameters(""), gost::Signature{}));
    auto padded = *bobPublic;
    // The last byte of the zero tail: a key is refused for a stray byte there even when its X and
    // Y are good.
    padded[99] = 1;
    EXPECT_FALSE(gost::mutualKey(alice, padded));
}
