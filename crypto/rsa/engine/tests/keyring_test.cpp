#include "crypto/rsa/engine/key_lookup.h"
#include "platform/os/file_system.h"
#include "tests/support/keys/test_keys.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace rsa {
namespace {

using test::keyOf;
using testing::HasSubstr;

const std::string kRevocation = packet(PacketType::Signature, "\x02\x05\x20 and the rest", LengthField::TwoBytes);

std::string recordOf(const PublicKey& key, std::uint8_t trust, std::string_view userId, std::string_view mark = {})
{
    return (publicKeyPacket(key) + packet(PacketType::Trust, bigEndian(trust, 1))).append(mark) +
           packet(PacketType::UserId, userId);
}

PublicKey keyEndingIn(unsigned long id)
{
    return {.n = id, .e = 3};
}

TEST(Keyring, PrintsCertifiersAndFingerprint)
{
    const auto certifiedBy = [](unsigned long id) {
        return packet(PacketType::Signature, "\x02\x05\x10time" + keyEndingIn(id).id());
    };
    const test::TempFolder folder;
    const Keyring ring(folder.write("ring", recordOf({.n = 0x6162, .e = 0x63}, 3, "Client") + certifiedBy(0xABCDE1) +
                                                certifiedBy(0xABCDE2) + recordOf(keyEndingIn(0xABCDE1), 3, "Bank")));
    Protocol protocol;
    printKey(ring, ring.keys().at(0), protocol, {.certifications = true, .fingerprint = true});

    // The digest of "abc" is in RFC 1321.
    EXPECT_THAT(protocol.text(),
                testing::EndsWith("\n  Certified by: Bank\n  Certified by: (KeyID: ABCDE2)\n"
                                  "Key fingerprint = 90 01 50 98 3C D2 4F B0  D6 96 3F 7D 28 E1 7F 72 \n"));
}

TEST(Keyring, FindsKeys)
{
    const test::TempFolder folder;
    const Keyring ring(folder.write(
        "ring", recordOf(keyEndingIn(0xABCDE1), 3, "Main Bank") + packet(PacketType::UserId, "Head Office") +
                    packet(PacketType::Comment, "skipped") + recordOf(keyEndingIn(0xABCDE2), 3, "Иванов"_dos) +
                    recordOf(keyEndingIn(0xABCDE3), 0x23, "Disabled") +
                    recordOf(keyEndingIn(0xABCDE4), 3, "Twice", kRevocation) +
                    recordOf(keyEndingIn(0xABCDE5), 3, "Twice") + "\x1A garbage after the end"));
    const std::string disabledId = keyEndingIn(0xABCDE3).id();

    const struct {
        KeyQuery query;
        std::string_view found;
    } cases[] = {
        {{"mAIN bANK"}, "ABCDE1"},
        {{"Head Office"}, "ABCDE1"},
        {{""}, "ABCDE1"},
        {{"Main"}, ""},
        {{"Иванов"_dos}, "ABCDE2"},
        {{"ИВАНОВ"_dos}, ""},
        {{"0Xabcde2"}, "ABCDE2"},
        {{"Disabled"}, ""},
        {{.keyId = disabledId}, "ABCDE3"},
        {{"Twice"}, "ABCDE4"},
        {{.userId = "Twice", .refuseRevoked = true}, "ABCDE5"},
    };
    EXPECT_EQ(ring.end(), Keyring::End::Whole);
    for (const auto& [query, expected] : cases) {
        Protocol protocol;
        const auto found = findKey(ring, query, protocol);
        EXPECT_EQ(found ? keyIdText(found->entry.key.id()) : "", expected) << query.userId;
    }
}

TEST(Keyring, StopsAtWhatItCannotRead)
{
    std::string version3 = publicKeyPacket(keyEndingIn(7));
    version3[3] = 3;
    const std::string faults[] = {
        version3,
        publicKeyPacket({.n = Number::fromBytes("\x01" + std::string(144, 'n')), .e = 3}),
        packet(PacketType::Comment, std::string(896, 'c')),
        packet(PacketType::UserId, std::string(256, 'u')),
        packet(PacketType::Trust, "tt"),
        packet(PacketType::Literal, "data"),
        "\xB4\xFF",
    };
    const test::TempFolder folder;
    for (const std::string& fault : faults) {
        const Keyring ring(
            folder.write("ring", recordOf(keyEndingIn(5), 3, "Before") + fault + recordOf(keyEndingIn(9), 3, "After")));
        Protocol protocol;
        EXPECT_TRUE(findKey(ring, {"Before"}, protocol));
        EXPECT_FALSE(findKey(ring, {"After"}, protocol));
        EXPECT_THAT(protocol.text(), HasSubstr("Could not read key from file"));
        EXPECT_EQ(protocol.text().find("Unsupported packet format") != std::string::npos, fault == version3);
    }
}

TEST(Keyring, RevokedKeyNeitherSignsNorCountsAsSigner)
{
    test::KeyHolder bank({"Bank"}, {"Bank"}, "pass");
    const std::string message = bank.sign("statement", "Bank");
    bank.folder.write("pubring", recordOf(keyOf("Bank").key, 3, "Bank", kRevocation));

    EXPECT_EQ(bank.decode(message), "statement");
    EXPECT_TRUE(bank.engine.signerList().empty());
    EXPECT_THAT(bank.protocol(), HasSubstr("Good signature from user \"Bank\""));
    EXPECT_THAT(bank.protocol(), HasSubstr("This could mean that this signature is a forgery."));

    bank.sign("statement", "Bank");
    EXPECT_EQ(bank.code, EngineExitCode::SigningFailed);
    bank.encrypt("statement", {"Bank"});
    EXPECT_EQ(bank.code, EngineExitCode::EncryptionFailed);
}

TEST(Keyring, RemembersThatAnUncertifiedKeyWasApproved)
{
    test::KeyHolder client({}, {}, "");
    client.folder.write("pubring", recordOf(keyOf("Bank").key, 2, "Bank"));
    EXPECT_NE(client.encrypt("order", {"Bank"}), "");
    EXPECT_EQ(client.folder.read("pubring"), recordOf(keyOf("Bank").key, 0x82, "Bank"));
    EXPECT_THAT(client.protocol(), HasSubstr("want to use this public key (y/N)?  Yes\n"));

    client.encrypt("order", {"Bank"});
    EXPECT_THAT(client.protocol(), HasSubstr("But you previously approved"));
}

class PassPhraseChanging : public testing::Test {
protected:
    ChangeResult change(const std::string& userId, const std::string& from, const std::string& to,
                        std::string_view ring = "secring")
    {
        return holder.engine.changePassPhrase({userId, from, to, folder.path("pubring"), folder.path(ring)});
    }

    bool signs(std::string_view userId, std::string_view passPhrase)
    {
        holder.passPhrase = passPhrase;
        return !holder.sign("order", userId).empty();
    }

    test::KeyHolder holder{{"A", "B", "C", "Bank"}, {"A", "B", "C"}, "old"};
    const test::TempFolder& folder = holder.folder;
    const std::string before = folder.read("secring");
};

TEST_F(PassPhraseChanging, ChangesOneKeyAndKeepsTheOldRing)
{
    ASSERT_TRUE(change("B", "old", "новый"_dos).succeeded());
    EXPECT_FALSE(signs("B", "old"));
    EXPECT_TRUE(signs("B", "новый"_dos));

    const std::string after = folder.read("secring");
    const std::size_t first = starter::secretRecord(keyOf("A"), "old").size();
    const std::size_t last = starter::secretRecord(keyOf("C"), "old").size();
    EXPECT_EQ(after.size(), before.size());
    EXPECT_TRUE(after.starts_with(before.substr(0, first)) && after.ends_with(before.substr(before.size() - last)));
    EXPECT_EQ(folder.read("secring.bak"), before);
    for (const char* name : {"secring", "secring.bak"})
        EXPECT_EQ(std::filesystem::status(folder.path(name)).permissions(), std::filesystem::perms(0600)) << name;

    ASSERT_TRUE(change("B", "новый"_dos, "").succeeded());
    EXPECT_TRUE(signs("B", "anything"));
    EXPECT_EQ(folder.read("secring.bak"), after);
}

TEST_F(PassPhraseChanging, RingNamedLikeItsBackupSurvives)
{
    folder.write("keys.BAK", before);
    ASSERT_TRUE(change("A", "old", "new", "keys.BAK").succeeded());
    EXPECT_EQ(folder.read("keys.BAK.bak"), before);
    holder.engine.setSecret(folder.path("keys.BAK"));
    EXPECT_TRUE(signs("A", "new"));
}

TEST_F(PassPhraseChanging, FailureLeavesTheRing)
{
    EXPECT_EQ(change("A", "wrong", "new").status, "Неверный пароль"_dos);
    EXPECT_EQ(change("Nobody", "old", "new").status, "Ключ не найден"_dos);
    EXPECT_EQ(change("Bank", "old", "new").status, "Не найден секретный ключ"_dos);
    EXPECT_EQ(change("A", "old", "new", "absent").status, "Не найден файл секретных ключей"_dos);
    EXPECT_EQ(change("", "old", "new").code, -1);
    EXPECT_FALSE(folder.exists("secring.bak"));
    EXPECT_THAT(holder.protocol(), HasSubstr("RSA Exit Code = -1"));

    const auto inUse = platform::File::open(folder.path("secring"));
    EXPECT_EQ(change("A", "old", "new").status, "Ошибка изменения пароля"_dos);
    EXPECT_EQ(folder.read("secring"), before);
}

}  // namespace
}  // namespace rsa
