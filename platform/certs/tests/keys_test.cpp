/*
 * Exercises key generation, loading and password changes against real files in a temporary folder.
 * Each fixture test starts on a fresh carrier, so its keys are numbered from key0001.pem and no
 * test sees another's keys. Keys go in through generateKey and are read back through Keys, by the
 * whole carrier or by a single file; one test also opens a key with the openssl tool. The engine
 * test uses no carrier and runs its check in a child process.
 */
#include "platform/certs/certs.h"
#include "platform/os/process.h"
#include "tests/support/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

using namespace platform::certs;
using platform::winFromUtf8;

class KeyFiles : public testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(createCarrier(carrier, false), Code::Ok); }

    test::TempFolder folder;
    // Declared after the folder, because its initialiser calls folder.path. The trailing separator
    // lets a relative file name be appended directly.
    const std::string carrier = folder.path("keys/");
    const std::string cyrillic = "Пароль"_dos;
};

TEST_F(KeyFiles, OpenWithACyrillicPasswordThatAnOutsideToolAlsoAccepts)
{
    // The password goes in as cp866, while openssl below gets the same word in UTF-8. Both can
    // open the file only if the password is converted before the key is encrypted.
    const Outcome<KeyInfo> key = generateKey(carrier, {"ECR3410", cyrillic});
    ASSERT_TRUE(key);
    EXPECT_TRUE(key->protectedByPassword);
    EXPECT_FALSE(Keys::load(carrier, cyrillic)->empty());

    // The file is standard PKCS#8, with the password in UTF-8.
    const auto opened = platform::runProcess(
        {"openssl", {"pkey", "-engine", "gost", "-in", key->file, "-passin", "pass:Пароль", "-noout"}});
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->exitCode, 0) << opened->output;
}

TEST_F(KeyFiles, RefuseAWrongPasswordThroughTheCallbackOnly)
{
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", "right", "protected"}));
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", "", "open"}));
    std::vector<std::string> rejected;
    // Loading a carrier skips a key that the password does not open and reports it to the
    // callback. Loading that same file by itself, at the end of the test, returns KeyUnreadable
    // instead.
    const Outcome<Keys> keys = Keys::load(carrier, "wrong", [&](const KeyInfo& key) { rejected.push_back(key.name); });
    ASSERT_TRUE(keys);  // as the modules expect: success, and the callback tells
    EXPECT_EQ(rejected, std::vector<std::string>{"protected"});
    ASSERT_EQ(keys->infos().size(), 1u);
    EXPECT_EQ(keys->infos().front().name, "open");  // no password: opens with any
    EXPECT_EQ(Keys::loadFile(folder.path("keys/key0001.pem"), "wrong").code(), Code::KeyUnreadable);
}

TEST_F(KeyFiles, RefuseUnknownAlgorithmsAndRepeatedNames)
{
    EXPECT_EQ(generateKey(carrier, {"GOST", "x"}).code(), Code::UnknownAlgorithm);
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", "x", "same"}));
    EXPECT_EQ(generateKey(carrier, {"ECR3410", "x", "same"}).code(), Code::BadName);
    EXPECT_EQ(generateKey(folder.path("none/"), {"ECR3410", "x"}).code(), Code::NoCarrier);
    // The algorithm doubles as the key's name, so the three keys do not collide on one carrier.
    for (const char* algorithm : {"GOST2012-256", "GOST2012-512", "RSA"})
        EXPECT_TRUE(generateKey(carrier, {algorithm, "x", algorithm})) << algorithm;
}

TEST_F(KeyFiles, NameTheNewestForRequests)
{
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", "x", "old"}));
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", "x", "new"}));
    // By name "old" would sort last, so an answer of "new" shows that age decides, not the
    // alphabet.
    EXPECT_EQ(Keys::load(carrier, "x")->newest()->name, "new");
}

TEST_F(KeyFiles, TakeKeystrokesOnlyAsExtraRandomness)
{
    // The same keystrokes before two keys still give two different keys.
    for (const char* name : {"first", "second"}) {
        mixEntropy("abcdefghijklmnopq");
        ASSERT_TRUE(generateKey(carrier, {"ECR3410", "", name}));
    }
    const std::string first = folder.read("keys/key0001.pem");
    const std::string second = folder.read("keys/key0002.pem");
    // The two keys also differ in name, so only the text from the public key onwards is compared.
    // If the marker were missing, find would give npos and substr would throw, which fails the
    // test too.
    EXPECT_NE(first.substr(first.find("-----BEGIN PUBLIC KEY")), second.substr(second.find("-----BEGIN PUBLIC KEY")));
}

TEST_F(KeyFiles, ChangeEveryPasswordOrNone)
{
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", cyrillic, "one"}));
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", cyrillic, "two"}));
    ASSERT_EQ(changePasswords(carrier, cyrillic, "Новый"_dos), Code::Ok);
    EXPECT_EQ(Keys::load(carrier, "Новый"_dos)->infos().size(), 2u);

    // A key under another password stops the change before any file is touched.
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", "other", "three"}));
    // The first file is the one to watch: its key does open with the given old password, so a
    // change made file by file would have rewritten it before reaching the third key.
    const std::string before = folder.read("keys/key0001.pem");
    EXPECT_EQ(changePasswords(carrier, "Новый"_dos, "third"), Code::WrongOldPassword);
    EXPECT_EQ(folder.read("keys/key0001.pem"), before);
    EXPECT_EQ(changePasswords(folder.path("empty/"), "a", "b"), Code::NoCarrier);
}

TEST_F(KeyFiles, ProtectTheFixedKeyFileOfOlderCarriers)
{
    // The fourth value places the key in a file of its own inside the carrier, in place of a
    // numbered name.
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", "", "beta", "DB\\CRYPT\\ckd.key"}));
    const std::string keyFile = carrier + "DB\\CRYPT\\ckd.key";
    EXPECT_FALSE(Keys::loadFile(keyFile, "")->empty());
    ASSERT_EQ(changeKeyFilePassword(keyFile, "", "Ключ"_dos), Code::Ok);
    EXPECT_EQ(Keys::loadFile(keyFile, "").code(), Code::KeyUnreadable);
    EXPECT_FALSE(Keys::loadFile(keyFile, "Ключ"_dos)->empty());
    // The carrier's own listing must find the key at this path too, not just loadFile.
    EXPECT_EQ(Keys::load(carrier, "Ключ"_dos)->infos().size(), 1u);
}

TEST(Engine, MissingFailsWithACodeEveryTime)
{
    // The "threadsafe" style runs the test binary again for the child, so an engine started by an
    // earlier test in this process does not carry over into it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            const test::TempFolder empty;
            setenv("OPENSSL_ENGINES", empty.path().c_str(), 1);
            const bool refused = startEngine() == Code::EngineMissing && startEngine() == Code::EngineMissing &&
                                 Certificate::parse("x").code() == Code::EngineMissing;
            std::_Exit(refused ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
    // The child's environment change does not reach this process, where the engine must still
    // start.
    EXPECT_EQ(startEngine(), Code::Ok);
}

}  // namespace
