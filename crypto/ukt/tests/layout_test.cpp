// Files built and taken apart by hand, from the layouts of the format's description and the bare primitives, so that
// the library's own layout code is checked against something other than itself.

#include "crypto/ukt/key_files.h"
#include "crypto/ukt/tests/ukt_fixture.h"
#include "platform/gost/gost.h"

#include <zlib.h>

#include <cstring>

namespace gost = platform::gost;

namespace {

template <std::size_t N>
std::string bytesOf(const std::array<std::uint8_t, N>& array)
{
    return std::string(reinterpret_cast<const char*>(array.data()), N);
}

// Takes the first N bytes and ignores the rest, so a 64-byte wrapped block can be passed where
// only its leading 32-byte key is wanted. The caller must supply at least N bytes, since memcpy
// does not look at the view's length.
template <std::size_t N>
std::array<std::uint8_t, N> arrayOf(std::string_view bytes)
{
    std::array<std::uint8_t, N> array{};
    std::memcpy(array.data(), bytes.data(), N);
    return array;
}

std::string padded(std::string_view text, std::size_t size, char pad = '\0')
{
    std::string field(text);
    field.resize(size, pad);
    return field;
}

// The wrapped session key and the body both go through CFB from this one vector, each under its
// own key.
const gost::Iv kIv{0x55, 0x4B, 0x54, 0x2D, 0x49, 0x56, 0x30, 0x31};

/// One user's key folder, written byte by byte.
class HandMadeKeys : public test::UktFixture {
protected:
    // The point is derived from the secret, and the key id is the hash of both, secret first. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override
    {
        secret = gost::makeSecretKey();
        publicKey = *gost::publicKeyOf(secret);
        keyId = bytesOf(gost::hashWithTestParameters(bytesOf(secret) + bytesOf(publicKey)));
        const std::string name = padded("Hand", 64);
        const std::string dates = "01.01.202601.01.2027";

        folder.write("keys/pubkeys.ukt", padded("P1_UKT", 8) + bytesOf(publicKey) + keyId + name + dates + "1");

        // ECB works on whole 8-byte blocks. The fields come to 8 + 32 + 32 + 64 + 20 + 1 = 157
        // bytes, and three filler letters bring them to 160, or 20 blocks.
        std::string record = padded("S1_UKT", 8) + bytesOf(secret) + keyId + name + dates + "1" + "xyz";
        const std::string salt(32, '\x5A');
        // The container key is the salt with the password laid over its start: 'p', 'w', then 30
        // salt bytes. The salt is stored unencrypted before the record, so that a reader who knows
        // the password can rebuild the key.
        gost::CipherKey containerKey = arrayOf<32>(salt);
        std::memcpy(containerKey.data(), "pw", 2);
        ASSERT_TRUE(gost::encryptEcb(containerKey, record));
        folder.write("keys/seckeys.ukt", padded("CS_UKT", 8) + name + salt + record);
    }

    gost::SecretKey secret;
    gost::Point publicKey;
    std::string keyId;
    const std::string keys = folder.path("keys");
};

}  // namespace

TEST_F(HandMadeKeys, TheLibraryReadsKeyFilesLaidOutByHand)
{
    // Public: 8 tag + 100 point + 32 id + 64 name + 20 dates + 1 = 225. Secret: 8 tag + 64 name +
    // 32 salt + 160 encrypted record = 264.
    ASSERT_EQ(folder.read("keys/pubkeys.ukt").size(), 225u);
    ASSERT_EQ(folder.read("keys/seckeys.ukt").size(), 264u);
    char created[11];
    char valid[11];
    char id[65];
    char point[201];
    ASSERT_EQ(I_ZBRGetKey(keys.c_str(), keys.c_str(), "Hand", "pw", created, valid, id, point), 0);
    EXPECT_STREQ(created, "01.01.2026");
    EXPECT_STREQ(valid, "01.01.2027");
    EXPECT_EQ(id, ukt::hexOf(keyId));
    EXPECT_EQ(point, ukt::hexOf(bytesOf(publicKey)));
    EXPECT_EQ(I_ZBRGetKey(keys.c_str(), keys.c_str(), "Hand", "pW", created, valid, id, point), 117);
}

TEST_F(HandMadeKeys, SignaturesMadeByHandVerifyAndTheLibrarysVerifyByHand)
{
    const std::string data = "payment order";
    const auto handSignature = gost::sign(secret, gost::hashWithTestParameters(data));
    ASSERT_TRUE(handSignature);
    // Padding gives "1300000000", and the replace turns its third character into the NUL that ends
    // the number, leaving "13", NUL and seven zeros. The 13 data bytes and the 64 signature bytes
    // follow without separators.
    const std::string handSigned = "01" + padded("13", 10, '0').replace(2, 1, 1, '\0') + data + bytesOf(*handSignature);
    // The literal is split because digits right behind the \0 would be read as part of the octal
    // escape. The explicit 12 keeps the NUL from ending the string.
    ASSERT_EQ(handSigned.substr(0, 12), std::string("0113\0"
                                                    "0000000",
                                                    12));

    DContext* context = nullptr;
    ASSERT_EQ(I_ZBRCreateDContext(&context, nullptr), 0);
    ASSERT_EQ(I_ZBRAddAllPubKeysToDContext(context, keys.c_str(), keys.c_str(), "Hand", "pw", keys.c_str()), 0);
    ASSERT_EQ(I_ZBRVerifySignFile(context, folder.write("hand-signed", handSigned).c_str()), 0);
    EXPECT_EQ(signers(context), std::vector<std::string>{"Hand"});
    I_ZBRFree(reinterpret_cast<void**>(&context));

    ASSERT_EQ(sign(folder.write("plain", data), folder.path("signed"), keys, "Hand", "pw"), 0);
    const std::string librarySigned = folder.read("signed");
    ASSERT_EQ(librarySigned.size(), 12u + data.size() + 64);
    // Header and data must match byte for byte, but the signature has to be verified instead: GOST
    // signing draws a random number, so two signatures over the same data normally differ.
    EXPECT_EQ(librarySigned.substr(0, 12 + data.size()), handSigned.substr(0, 12 + data.size()));
    EXPECT_TRUE(gost::verify(publicKey, gost::hashWithTestParameters(data),
                             arrayOf<64>(librarySigned.substr(12 + data.size()))));
}

TEST_F(HandMadeKeys, AnEncryptedFileComesApartByHand)
{
    std::string data;
    for (int line = 0; line < 50; ++line)
        data += "[PAYMENT]\r\n";
    ASSERT_EQ(sign(folder.write("plain", data), folder.path("signed"), keys, "Hand", "pw"), 0);
    EContext* context = nullptr;
    ASSERT_EQ(I_ZBRCreateEContext(&context), 0);
    ASSERT_EQ(I_ZBRAddToEContext(context, keys.c_str(), keys.c_str(), "Hand", "pw", keys.c_str(), "Hand", 0), 0);
    ASSERT_EQ(I_ZBREncodePackFile(context, folder.path("signed").c_str(), folder.path("encoded").c_str()), 0);
    I_ZBRFree(reinterpret_cast<void**>(&context));
    const std::string file = folder.read("encoded");

    // After the marker "02" come two 13-byte numbers padded with NULs: 64 for the wrapped key and
    // 32 for the key id, the two parts that end the file. The body's own size is not in the
    // header, so it is computed from what remains.
    ASSERT_EQ(file.substr(0, 28), std::string("0264\0\0\0\0\0\0\0\0\0\0\0"
                                              "32\0\0\0\0\0\0\0\0\0\0\0",
                                              28));
    const std::size_t bodySize = file.size() - 28 - 64 - 32;
    EXPECT_EQ(file.substr(28 + bodySize + 64), keyId);

    // Sender and recipient are one user here, so the mutual key is the secret key times the user's own point.
    const auto mutual = gost::mutualKey(secret, publicKey);
    ASSERT_TRUE(mutual);
    std::string wrapped = file.substr(28 + bodySize, 64);
    // CFB itself cannot tell a wrong key, as it turns any input into some output. The proof is the
    // next check: the second 32 bytes must be the hash of the first 32, which are the session key.
    ASSERT_TRUE(gost::decryptCfb(arrayOf<32>(bytesOf(*mutual)), kIv, wrapped));
    ASSERT_EQ(wrapped.substr(32), bytesOf(gost::hashWithTestParameters(wrapped.substr(0, 32))));

    std::string body = file.substr(28, bodySize);
    ASSERT_TRUE(gost::decryptCfb(arrayOf<32>(wrapped), kIv, body));
    // The hash closes the body and covers everything before it, signature included. The signed
    // file's 12-byte header is not carried over; a 16-byte field stands in front of the data
    // instead.
    ASSERT_EQ(body.substr(body.size() - 32), bytesOf(gost::hashWithTestParameters(body.substr(0, body.size() - 32))));
    EXPECT_EQ(body.substr(0, 16), std::string("1\0"
                                              "00000000000000",
                                              16));
    const std::string packed = body.substr(16, body.size() - 16 - 64 - 32);
    const std::string signature = body.substr(16 + packed.size(), 64);
    EXPECT_TRUE(gost::verify(publicKey, gost::hashWithTestParameters(data), arrayOf<64>(signature)));

    ASSERT_EQ(packed.substr(0, 4), "AP32");
    // Reads a little-endian word from its highest byte down, so 18 00 00 00 gives 24. The cast to
    // unsigned char keeps bytes above 7F from being sign-extended.
    auto word = [&](std::size_t at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<unsigned char>(packed[at + static_cast<std::size_t>(i)]);
        return value;
    };
    const std::string stream = packed.substr(24);
    // The header's own length, and so the offset of the stream. A size and a CRC follow for the
    // stream, then a size and a CRC for the data.
    EXPECT_EQ(word(4), 24u);
    EXPECT_EQ(word(8), stream.size());
    EXPECT_EQ(word(12), crc32(0, reinterpret_cast<const Bytef*>(stream.data()), static_cast<uInt>(stream.size())));
    EXPECT_EQ(word(16), data.size());
    EXPECT_EQ(word(20), crc32(0, reinterpret_cast<const Bytef*>(data.data()), static_cast<uInt>(data.size())));

    std::string unpacked(data.size(), '\0');
    z_stream inflater{};
    // Negative window bits select raw deflate, which carries no checksum. The output buffer is
    // exactly the data's size, and Z_FINISH gives Z_STREAM_END only if the whole stream fits in
    // this one call.
    ASSERT_EQ(inflateInit2(&inflater, -15), Z_OK);
    inflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
    inflater.avail_in = static_cast<uInt>(stream.size());
    inflater.next_out = reinterpret_cast<Bytef*>(unpacked.data());
    inflater.avail_out = static_cast<uInt>(unpacked.size());
    EXPECT_EQ(inflate(&inflater, Z_FINISH), Z_STREAM_END);
    inflateEnd(&inflater);
    EXPECT_EQ(unpacked, data);
}

TEST_F(HandMadeKeys, DataThatBeginsLikePackedDataIsCheckedAsItStandsWhenItDoesNotUnpack)
{
    // Starts with the packed tag, but the text behind it is no valid header. At 28 bytes it is
    // longer than the 24-byte header, so its length does not rule it out.
    const std::string note = "AP32 is how this note begins";
    const std::string signature = bytesOf(*gost::sign(secret, gost::hashWithTestParameters(note)));

    std::string stream(256, '\0');
    z_stream deflater{};
    ASSERT_EQ(deflateInit2(&deflater, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY), Z_OK);
    deflater.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(note.data()));
    deflater.avail_in = static_cast<uInt>(note.size());
    deflater.next_out = reinterpret_cast<Bytef*>(stream.data());
    deflater.avail_out = static_cast<uInt>(stream.size());
    ASSERT_EQ(deflate(&deflater, Z_FINISH), Z_STREAM_END);
    stream.resize(deflater.total_out);
    deflateEnd(&deflater);
    const auto word = [](std::size_t value) {
        std::string bytes;
        for (int shift = 0; shift < 32; shift += 8)
            bytes += static_cast<char>((value >> shift) & 0xFF);
        return bytes;
    };
    const auto crc = [](const std::string& bytes) {
        return crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size()));
    };
    const std::string packed =
        "AP32" + word(24) + word(stream.size()) + word(crc(stream)) + word(note.size()) + word(crc(note)) + stream;
    std::string damaged = packed;
    // Flips one bit in the stream's last byte and leaves the header alone, so the stored CRC no
    // longer fits.
    damaged.back() ^= 1;

    DContext* context = nullptr;
    ASSERT_EQ(I_ZBRCreateDContext(&context, nullptr), 0);
    ASSERT_EQ(I_ZBRAddAllPubKeysToDContext(context, keys.c_str(), keys.c_str(), "Hand", "pw", keys.c_str()), 0);
    // All three cases carry the signature made over the note. The packed form verifies only once
    // unpacked, the damaged form cannot be unpacked and gives 11 as it stands, and the note
    // verifies as it stands.
    const struct {
        const std::string& data;
        int result;
        int packFlag;  ///< -1 for either
        std::vector<std::string> signers;
    } cases[] = {
        {packed, 0, 1, {"Hand"}},
        {damaged, 11, -1, {"-"}},
        {note, 0, 0, {"Hand"}},
    };
    for (const auto& [data, result, packFlag, signers] : cases) {
        const std::string length = std::to_string(data.size()) + '\0';
        const std::string file = folder.write("signed", "01" + padded(length, 10, '0') + data + signature);
        EXPECT_EQ(I_ZBRVerifySignFile(context, file.c_str()), result) << data.size();
        if (packFlag >= 0) {
            EXPECT_EQ(I_ZBRGetPackFlag(context), packFlag) << data.size();
        }
        // The structured binding hides the fixture's signers, hence this->.
        EXPECT_EQ(this->signers(context), signers) << data.size();
    }

    // Encrypted as it stands by a sender that packs nothing.
    gost::CipherKey session;
    gost::fillRandom(session);
    const auto mutual = gost::mutualKey(secret, publicKey);
    ASSERT_TRUE(mutual);
    std::string wrapped = bytesOf(session) + bytesOf(gost::hashWithTestParameters(bytesOf(session)));
    ASSERT_TRUE(gost::encryptCfb(arrayOf<32>(bytesOf(*mutual)), kIv, wrapped));
    std::string body = padded(std::string("1\0", 2), 16, '0') + note + signature;
    body += bytesOf(gost::hashWithTestParameters(body));
    ASSERT_TRUE(gost::encryptCfb(session, kIv, body));
    const std::string encoded =
        folder.write("encoded", "02" + padded("64", 13) + padded("32", 13) + body + wrapped + keyId);

    DContext* decoding = nullptr;
    ASSERT_EQ(I_ZBRCreateDContext(&decoding, nullptr), 0);
    ASSERT_EQ(I_ZBRAddToDContext(decoding, keys.c_str(), keys.c_str(), "Hand", "pw", keys.c_str(), "Hand", 0), 0);
    EXPECT_EQ(I_ZBRDecodeFile(encoded.c_str(), folder.path("decoded").c_str(), decoding), 0) << lastError(decoding);
    // The bare note comes back, without the 16-byte field and the signature, and the pack flag
    // stays 0 in spite of the tag at its start.
    EXPECT_EQ(folder.read("decoded"), note);
    EXPECT_EQ(I_ZBRGetPackFlag(decoding), 0);
    I_ZBRFree(reinterpret_cast<void**>(&decoding));
    I_ZBRFree(reinterpret_cast<void**>(&context));
}
