/*
 * Runs the engine from end to end with two key holders: mostly the client signs and encrypts, and
 * the bank decodes. The tests compare output, exit codes, signer lists and protocol text, and
 * build some packets by hand to cover input that the engine doesn't write itself. After each test
 * of the fixture, TearDown looks for leftover work files and for pass phrases in the protocols.
 */
#include "crypto/rsa/engine/compression.h"
#include "crypto/rsa/engine/literal.h"
#include "crypto/rsa/engine/primitives.h"
#include "platform/os/file_system.h"
#include "platform/os/random.h"
#include "tests/support/full_disk.h"
#include "tests/support/keys/test_keys.h"

#include <gmock/gmock.h>

namespace rsa {
namespace {

using test::keyOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using namespace std::string_literals;
using enum EngineExitCode;

const std::string kOrder = "[PAYMENT]\r\nSUM=100\r\n";

std::string literal(char mode, std::string_view data)
{
    // The body is the mode, a name length of 1, the name "n" and four zero bytes of time. The s
    // suffix keeps those zeros, which would otherwise end the string.
    return packet(PacketType::Literal, (mode + "\x01n\0\0\0\0"s).append(data));
}

/// A compressed packet of one stored block.
std::string stored(const std::string& data)
{
    // Deflate wants both sizes with the low byte first, the second being the complement of the
    // first: 9 bytes of data give 09 00 F6 FF. Two bytes of size limit the data to 65,535.
    const std::string size = bigEndian(data.size(), 2);
    return "\xA3\x01\x01"s + size[1] + size[0] + static_cast<char>(~size[1]) + static_cast<char>(~size[0]) + data;
}

class RsaEngine : public testing::Test {
protected:
    void TearDown() override
    {
        for (const test::KeyHolder* holder : {&client, &bank}) {
            EXPECT_EQ(platform::listFolder(holder->folder.path(), "*.$??").size(), 0U);
            EXPECT_THAT(holder->protocol(), Not(HasSubstr(holder->passPhrase)));
        }
    }

    // Both know the same public keys, but the client has the secret keys of the signers and the
    // bank only its own.
    test::KeyHolder client{{"Director", "Accountant", "Bank"}, {"Director", "Accountant"}, "sesame"};
    test::KeyHolder bank{{"Director", "Accountant", "Bank"}, {"Bank"}, "vault"};
};

TEST_F(RsaEngine, TwiceSignedMessageReachesTheBank)
{
    // The last two documents outgrow the 64 KB copy buffer; one is random, the other compresses
    // well. The "[" keeps the random one from starting like a packet.
    for (const std::string& document : {kOrder, ""s, "[" + platform::randomBytes(200'003), std::string(300'000, 'x')}) {
        const std::string once = client.sign(document, "Director");
        EXPECT_THAT(client.engine.signerList(), ElementsAre(keyIdText(keyOf("Director").key.id())));
        const std::string twice = client.sign(once, "Accountant");
        EXPECT_TRUE(twice.ends_with(once));

        EXPECT_TRUE(bank.decode(client.encrypt(twice, {"Bank"})) == document);
        EXPECT_EQ(bank.code, Success);
        // The outer signature is read first, so the last to sign heads the list.
        EXPECT_THAT(bank.engine.signerList(), ElementsAre("Accountant", "Director"));
    }
}

TEST_F(RsaEngine, SignatureHasTheLayoutThatTheBankReads)
{
    const PublicKey& key = keyOf("Director").key;
    const std::string message = client.sign(kOrder, "Director");
    FieldReader fields(message);
    EXPECT_EQ(fields.byte(), 0x89);
    fields.bytes(2);
    EXPECT_EQ(fields.bytes(2), "\x02\x05");
    Md5 md5;
    md5.update(kOrder);
    md5.update(fields.bytes(5));
    const std::string digest(md5.finish());
    EXPECT_EQ(fields.bytes(12), key.id() + "\x01\x01" + digest.substr(0, 2));
    // The public exponent undoes the signature and shows the older layout: 1 + 1 + 16 + 1 + 108 +
    // 1 = 128 bytes.
    EXPECT_EQ(readMpi(fields).power(key.e, key.n).toBytes(128).view(),
              "\0\x01"s + digest + '\0' + std::string(108, '\xFF') + '\x01');

    const std::string name = lowerLatin(client.folder.path("in"));
    EXPECT_EQ(fields.rest(),
              packet(PacketType::Literal, 'b' + bigEndian(name.size(), 1) + name + "\0\0\0\0"s + kOrder));
}

TEST_F(RsaEngine, BadOrUncheckableSignatureIsNoFailureAndNoSigner)
{
    const std::string message = client.sign(client.sign(kOrder, "Director"), "Accountant");
    std::string changed = message;
    // This is the last digit of the sum, just before the line end. Both signatures cover it, so
    // neither signer may be listed.
    changed[changed.size() - 3] = '9';
    EXPECT_EQ(bank.decode(changed), "[PAYMENT]\r\nSUM=109\r\n");
    EXPECT_TRUE(bank.engine.signerList().empty());
    EXPECT_THAT(bank.protocol(), HasSubstr("Bad signature from user \"Director\"."));

    // The stranger lacks the signers' public keys, so nothing can be checked, yet the document
    // still comes out.
    test::KeyHolder stranger({"Bank"}, {}, "");
    EXPECT_EQ(stranger.decode(message), kOrder);
    EXPECT_TRUE(stranger.engine.signerList().empty());
}

TEST_F(RsaEngine, NothingUnsignedRidesAlongWithASignature)
{
    // The appended literal lies behind the end that entering the signed one has set, so it is
    // neither digested nor written out.
    EXPECT_EQ(bank.decode(client.sign(kOrder, "Director") + literal('b', "SUM=999")), kOrder);
    EXPECT_THAT(bank.engine.signerList(), ElementsAre("Director"));
}

TEST_F(RsaEngine, WrongPassPhraseFails)
{
    const std::string answer = bank.encrypt(kOrder, {"Director"});
    client.passPhrase = "not the one";
    EXPECT_EQ(client.sign(kOrder, "Director"), "");
    EXPECT_EQ(client.code, SigningFailed);
    EXPECT_EQ(client.decode(answer), "");
    EXPECT_EQ(client.code, DecryptionFailed);
    EXPECT_THAT(client.protocol(), HasSubstr("Bad pass phrase."));
    EXPECT_TRUE(client.engine.passPhraseRefused()) << "the message is not to blame";
    EXPECT_THAT(client.engine.failure(), HasSubstr("Error:  Bad pass phrase."));

    EXPECT_EQ(client.decode(bank.encrypt(kOrder, {"Bank"})), "");
    EXPECT_FALSE(client.engine.passPhraseRefused()) << "a message for another key needs no pass phrase of ours";
}

TEST_F(RsaEngine, ServesEachUsableRecipientOnce)
{
    // The unknown name is skipped, "bank" repeats "Bank" despite its case, and the empty name ends
    // the list, so the Accountant isn't served.
    const std::string message = client.encrypt(kOrder, {"Director", "Nobody", "Bank", "bank", "", "Accountant"});
    EXPECT_EQ(bank.decode(message), kOrder);

    test::KeyHolder stranger({"Bank"}, {}, "");
    stranger.decode(message);
    EXPECT_EQ(stranger.code, DecryptionFailed);
    // The stranger has no public key of the Director, so the list shows that key's ID instead of a
    // name.
    EXPECT_THAT(stranger.engine.recipientList(), ElementsAre(keyIdText(keyOf("Director").key.id()), "Bank"));

    for (const std::vector<std::string>& nobody : {std::vector<std::string>{}, {"Nobody"}, {"", "Bank"}}) {
        EXPECT_EQ(client.encrypt(kOrder, nobody), "");
        EXPECT_EQ(client.code, EncryptionFailed);
    }
}

TEST_F(RsaEngine, NamesAndPassPhrasesAreNeverOptions)
{
    // Were this name taken for a command-line option, the output would land in the file "stolen".
    const std::string option = "-o" + client.folder.path("stolen");
    test::KeyHolder odd({option, "-u"}, {option, "-u"}, "-z");
    EXPECT_EQ(odd.decode(odd.encrypt(odd.sign(kOrder, "-u"), {option})), kOrder);
    EXPECT_THAT(odd.engine.signerList(), ElementsAre("-u"));
    EXPECT_FALSE(client.folder.exists("stolen"));
}

TEST_F(RsaEngine, WorksInPlaceUnderALongPath)
{
    // The name has 1 + 200 + 1 + 1 + 100 + 4 = 307 characters, more than one length byte can
    // count, though each of its two parts stays under 255.
    const std::string name = formatText("F%0200d/N%0100d.REQ", 1, 2);
    const std::string path = client.folder.write(name, kOrder);
    EXPECT_EQ(client.engine.sign(path, path, "Director", client.passPhrase), Success);
    EXPECT_EQ(client.engine.code(path, path, {{"Accountant"}}), Success);
    EXPECT_EQ(client.engine.decode(path, path, client.passPhrase), Success);
    EXPECT_EQ(client.folder.read(name), kOrder);
    EXPECT_THAT(client.protocol(), HasSubstr("already exists.  Overwrite (y/N)?  Yes\n"));
}

TEST_F(RsaEngine, CompressesAllButArchives)
{
    const std::string filler(10'000, 'x');
    EXPECT_LT(client.encrypt(filler, {"Bank"}).size(), 400U);
    // These starts match entries of the archive table, the last one through its wildcards. The
    // filler that shrank below 400 bytes above must now travel at full size.
    for (const std::string start : {"\x1F\x8B", "PK\x03\x04", "ab-lh5-"}) {
        const std::string message = client.encrypt(start + filler, {"Bank"});
        EXPECT_GT(message.size(), filler.size());
        EXPECT_TRUE(bank.decode(message) == start + filler);
    }
}

TEST(Deflater, NeverLooksBackFartherThanThePeerCan)
{
    // The one long repetition lies 7,931 bytes back, and random bytes don't shrink otherwise.
    // Output at least as long as the input shows that no match reached that far.
    const std::string noise = platform::randomBytes(7'931);
    std::string stream;
    Protocol protocol;
    Deflater deflater([&stream](std::string_view bytes) { stream += bytes; }, protocol);
    deflater.write(noise + noise);
    deflater.finish();
    EXPECT_GE(stream.size(), 2 * noise.size());
}

TEST_F(RsaEngine, TextTravelsInTheInternalCharacterSet)
{
    std::string message;
    Protocol protocol;
    ASSERT_TRUE(makeLiteral(
        *Source::open(client.folder.write("text", "caf\x82\nbar\r\n")), LiteralMode::Text,
        [&message](std::string_view bytes) { message += bytes; }, protocol));
    // 0xAE is a literal packet with a four-byte length field. The accented letter changes from
    // 0x82 to 0xE9 and back, while the carriage return added to the bare line feed stays after
    // decoding.
    EXPECT_THAT(message, testing::AllOf(testing::StartsWith("\xAE"), testing::EndsWith("caf\xE9\r\nbar\r\n")));
    EXPECT_EQ(bank.decode(message), "caf\x82\r\nbar\r\n");
}

TEST_F(RsaEngine, ReadsWhatOnlyPeersWrite)
{
    EXPECT_EQ(bank.decode(literal('t', "caf\xE9\r\nbar\n")), "caf\x82\r\nbar\r\n");
    // 0xAB is the old literal type without a length, so its data runs to the end. The string is
    // split because the hex escape would otherwise swallow the b.
    EXPECT_EQ(bank.decode("\xAB"
                          "b\0\0\0\0\0to the end"s),
              "to the end");
    EXPECT_EQ(bank.decode(stored("no packet")), "no packet");

    // Eight bytes and the last two of them again; the repetition lets a reader notice a wrong pass
    // phrase.
    std::string prefix = "1234567878";
    std::string data = literal('b', kOrder);
    IdeaCfb cipher(passPhraseKey(bank.passPhrase)->view());
    cipher.encrypt(prefix);
    // The data starts a new cipher block after the ten bytes of prefix, so the two are encrypted
    // in separate steps.
    cipher.realign();
    cipher.encrypt(data);
    const std::string conventional = packet(PacketType::Encrypted, prefix + data);
    EXPECT_EQ(bank.decode(conventional), kOrder);
    client.decode(conventional);
    EXPECT_EQ(client.code, ConventionalDecryptionFailed);
}

TEST_F(RsaEngine, DamagedMessageGivesItsCodeAndNoOutput)
{
    const std::string signature = client.sign(kOrder, "Director");
    const std::string encrypted = client.encrypt(signature, {"Bank"});
    const auto changed = [](std::string bytes, std::size_t index) { return bytes[index] ^= 1, bytes; };
    std::string deep = literal('b', kOrder);
    // Each round wraps the last in 7 more bytes, and 64 rounds go deeper than the engine follows.
    for (int depth = 0; depth < 64; ++depth)
        deep = stored(deep);

    // Index 3 of a signature is the version, after a three-byte packet head. In a stored packet,
    // index 1 is the algorithm and index 5 the first byte of NLEN. A keyring is read with success
    // but gives no output. In the last case the signature itself is valid, but its content fails,
    // so no signer may be listed.
    const struct {
        std::string_view what;
        std::string message;
        EngineExitCode code;
    } cases[] = {
        {"plain text", kOrder, FileError},
        {"unknown packet", "\xB4\x01x", FileError},
        {"keyring", bank.folder.read("pubring"), Success},
        {"signature version", changed(signature, 3), SignatureUnreadable},
        {"cut signed data", signature.substr(0, signature.size() - 1), SignatureUnreadable},
        {"session key", changed(encrypted, 100), DecryptionFailed},
        {"cut cipher text", encrypted.substr(0, encrypted.size() - 1), DecryptionFailed},
        {"NLEN", changed(stored(signature), 5), DecompressionFailed},
        {"compression algorithm", changed(stored(signature), 1), DecompressionFailed},
        {"cut deflate stream", stored(signature).substr(0, 100), DecompressionFailed},
        {"literal mode", literal('x', kOrder), FileError},
        {"endless nesting", deep, FileError},
        {"good signature around damage", client.sign("\xA3\x01\xFF", "Director"), DecompressionFailed},
    };
    for (const auto& [what, message, code] : cases) {
        bank.decode(message);
        EXPECT_EQ(bank.code, code) << what;
        EXPECT_FALSE(bank.engine.passPhraseRefused()) << what;
        // The one line that says why, without the bell that marks it in the protocol.
        EXPECT_EQ(bank.engine.failure().empty(), code == Success) << what;
        EXPECT_THAT(bank.engine.failure(), Not(HasSubstr("\a"))) << what;
        EXPECT_FALSE(bank.folder.exists("out")) << what;
        EXPECT_TRUE(bank.engine.signerList().empty()) << what;
        // check reports only an unreadable signature; the other kinds of damage are Success to it.
        EXPECT_EQ(bank.engine.check(bank.folder.path("in"), bank.folder.path("out")),
                  code == SignatureUnreadable ? code : Success)
            << what;
    }
}

TEST_F(RsaEngine, FullDiskLeavesTheOutputAsItWas)
{
    // Random bytes don't compress, so neither the signed nor the encrypted file fits in 50,000
    // bytes.
    const std::string document = "[" + platform::randomBytes(100'000);
    const std::string path = client.folder.write("order", document);
    std::vector<EngineExitCode> codes;
    {
        const test::FullDisk full(50'000);
        codes = {client.engine.sign(path, path, "Director", client.passPhrase),
                 client.engine.code(path, path, {{"Bank"}})};
    }
    EXPECT_THAT(codes, ElementsAre(FileError, FileError));
    EXPECT_TRUE(client.folder.read("order") == document);
}

TEST_F(RsaEngine, KeepsAProtocolFromInitToClose)
{
    Engine& engine = client.engine;
    EXPECT_EQ(engine.decode(client.folder.path("absent"), client.folder.path("out"), ""), InputMissing);
    EXPECT_EQ(engine.rsaFunction(Operation::SetRandom), UnknownOperation);
    EXPECT_EQ(engine.rsaFunction(Operation{11}), UnknownOperation);
    engine.init();
    engine.rsaFunction(Operation::Close);
    const std::string protocol = client.protocol();
    EXPECT_THAT(protocol, testing::MatchesRegex(" +RSA Protocol\n\n +Initialized at .*"
                                                "-+ RSA Function : DECODE, .*File .* does not exist.\n"
                                                "-+ RSA Exit Code = 2, .*RSA Protocol closed .*"));

    // After Close the engine refuses work until init is called again.
    client.encrypt(kOrder, {"Bank"});
    EXPECT_EQ(client.code, NotInitialised);
    // With NoProtocol set, the engine works again but the old protocol stays as it was.
    engine.rsaFunction(Operation::NoProtocol);
    engine.init();
    EXPECT_NE(client.encrypt(kOrder, {"Bank"}), "");
    EXPECT_EQ(client.protocol(), protocol);
}

}  // namespace
}  // namespace rsa
