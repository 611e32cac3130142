/*
 * Drives the exported I_ZBR calls against tokens laid out as folders on disk: each folder below
 * the readers folder stands for one reader, and formatToken puts a token into it. The tests name
 * keys by token path, then compare the numeric result codes and the files that turn up on the
 * token. The library's token state and the dialog's counters outlive a single test, so the fixture
 * resets both before each one.
 */
#include "crypto/ukt/tests/ukt_fixture.h"
#include "crypto/ukt/token_storage.h"
#include "platform/token/token.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace {

const char kTokenKeys[] = "etoken:\\1";

// What the host's password dialog would answer, and how often it was asked.
int answers = 0;
const char* answer = nullptr;

// The call is counted before the refusal is decided, so refusals show in the counter too. strncpy
// fills the rest of the buffer with zeros, which terminates any answer shorter than size.
int giveAnswer(char* buffer, int size, int, int)
{
    ++answers;
    if (!answer)
        return 0;
    std::strncpy(buffer, answer, static_cast<std::size_t>(size));
    return 1;
}

class TokenStorage : public test::UktFixture {
protected:
    void SetUp() override
    {
        // A callback or password left over from an earlier test would otherwise decide which
        // password this one sends.
        ukt::resetTokenState();
        answers = 0;
        answer = nullptr;
        ::setenv(platform::token::kReadersVariable, folder.path("readers").c_str(), 1);
    }
    void TearDown() override
    {
        ::unsetenv(platform::token::kReadersVariable);
        ukt::resetTokenState();
    }

    void insertToken(std::string_view reader, std::string_view password)
    {
        ASSERT_TRUE(platform::token::formatToken(folder.path(reader), password, {0xA000}));
    }

    std::string tokenFile(std::string_view reader, std::string_view file) const
    {
        std::string path(reader);
        path.append("/A000/0001/").append(file);
        return folder.read(path);
    }

    // Folds both outcomes into one number: 0 or more is the record count, and a failure is the
    // library's code negated, so an unreadable key file reads as -107.
    int count(const char* keys = kTokenKeys) const
    {
        int records = -1;
        const int result = I_ZBRGetCountPubKey(keys, &records);
        return result == 0 ? records : -result;
    }
};

}  // namespace

TEST_F(TokenStorage, KeysOnATokenGrowAndShrinkLikeFiles)
{
    insertToken("readers/one", "quorin");
    ASSERT_EQ(makeKey(kTokenKeys, "Director", "secret"), 0);
    EXPECT_EQ(tokenFile("readers/one", "0001").size(), 225u);
    EXPECT_EQ(tokenFile("readers/one", "0002").size(), 264u);

    // The second key adds another public record of 225 bytes, 2 * 225 = 450, while the secret file
    // grows by 160 bytes, from 264 to 424.
    ASSERT_EQ(makeKey(kTokenKeys, "Director", "secret"), 0);
    const std::string publicKeys = tokenFile("readers/one", "0001");
    const std::string secretKeys = tokenFile("readers/one", "0002");
    ASSERT_EQ(publicKeys.size(), 450u);
    EXPECT_EQ(secretKeys.size(), 424u);
    // Byte 224 is the last of the first 225-byte record: the older key loses its flag when a newer
    // one is made with "1".
    EXPECT_EQ(publicKeys[224], '0');

    // A wrong password must leave both files byte for byte as they were.
    EXPECT_EQ(makeKey(kTokenKeys, "Director", "other"), 117);
    EXPECT_EQ(tokenFile("readers/one", "0001"), publicKeys);
    EXPECT_EQ(tokenFile("readers/one", "0002"), secretKeys);

    // A token key signs like any other, into a file on the disk.
    const std::string order = folder.write("order", "order");
    ASSERT_EQ(sign(order, folder.path("signed"), kTokenKeys, "Director", "secret"), 0);
    EXPECT_EQ(folder.read("signed").size(), 12u + 5 + 64);
}

TEST_F(TokenStorage, ReadersAndPathsAreChecked)
{
    EXPECT_EQ(count(), -122) << "the readers cannot be listed";
    // The .keep file only brings the folder into being. The readers can now be listed, but there
    // are none, so the code moves from 122 to 123.
    folder.write("readers/.keep", "");
    EXPECT_EQ(count(), -123) << "no reader at all";
    ::unsetenv(platform::token::kReadersVariable);
    EXPECT_EQ(count(), -123) << "none configured";
    ::setenv(platform::token::kReadersVariable, folder.path("readers").c_str(), 1);
    folder.write("readers/empty/.keep", "");
    EXPECT_EQ(count(), -123) << "a reader without a token";

    insertToken("readers/one", "quorin");
    EXPECT_EQ(count(), -107) << "the key file is missing";
    // The first path is well formed but names a file that the token lacks. The others fail in
    // parsing: a G in a hexadecimal number, a directory that is not decimal, and one number where
    // two are needed.
    const struct {
        const char* path;
        int code;
    } paths[] = {
        {"etoken:\\1\\0001", 104},
        {"etoken:\\1\\00G1", 126},
        {"etoken:\\x\\0001", 126},
        {"etoken:\\1", 126},
    };
    // A token path as the file to sign reports the token's own code.
    const std::string keys = keyFolder("keys");
    ASSERT_EQ(makeKey(keys, "Signer", "pass"), 0);
    for (const auto& [path, code] : paths)
        EXPECT_EQ(sign(path, folder.path("out"), keys, "Signer", "pass"), code) << path;
    EXPECT_FALSE(folder.exists("out"));
}

TEST_F(TokenStorage, TheLastReaderWithATokenIsUsed)
{
    insertToken("readers/a", "quorin");
    insertToken("readers/b", "quorin");
    // Reader c comes after b but holds no token, so it must not displace b.
    folder.write("readers/c/.keep", "");
    ASSERT_EQ(makeKey(kTokenKeys, "Director", "secret"), 0);
    EXPECT_TRUE(folder.exists("readers/b/A000/0001/0001"));
    EXPECT_FALSE(folder.exists("readers/a/A000/0001/0001"));
}

TEST_F(TokenStorage, TheCallbackIsAskedOnceUntilThePasswordFails)
{
    insertToken("readers/one", "right");
    EXPECT_EQ(count(), -124) << "the default password does not fit this token";

    I_ZBRSetETokenPasswordCallbackFun(giveAnswer);
    EXPECT_EQ(count(), -122) << "the host refused";
    EXPECT_EQ(count(), -122);
    EXPECT_EQ(answers, 2) << "a refusal is asked again";

    // The wrong answer is the third call. Its refusal drops the password, so "right" is fetched by
    // a fourth, and the last count reuses it.
    answer = "wrong";
    EXPECT_EQ(count(), -124);
    answer = "right";
    EXPECT_EQ(count(), -107) << "asked again after the token refused";
    EXPECT_EQ(count(), -107);
    EXPECT_EQ(answers, 4) << "a password that worked is kept";
}

// A host written in C++ may let its password dialog's exception through the callback: the call gives the failure
// code that its callers tell apart, and the next call asks again.
TEST_F(TokenStorage, WhatTheCallbackThrowsFailsTheCallInsideTheLibrary)
{
    insertToken("readers/one", "right");
    const struct {
        ETokenPasswordCallbackFun callback;
        int code;
    } cases[] = {
        {[](char*, int, int, int) -> int { throw std::runtime_error("dialog gone"); }, ZBR_FAILED},
        {[](char*, int, int, int) -> int { throw std::bad_alloc(); }, ZBR_OUT_OF_MEMORY},
    };
    // An exception leaves before the password is marked as given, so the second callback is asked
    // as well, and giveAnswer after it.
    for (const auto& [callback, code] : cases) {
        I_ZBRSetETokenPasswordCallbackFun(callback);
        EXPECT_EQ(count(), -code);
    }
    I_ZBRSetETokenPasswordCallbackFun(giveAnswer);
    answer = "right";
    EXPECT_EQ(count(), -ZBR_KEY_FILE_UNREADABLE) << "logged in, and found no keys";
}

TEST_F(TokenStorage, WithoutACallbackTheDefaultPasswordLogsIn)
{
    // This equals the built-in password, which applies as long as no ukt.ini in the program folder
    // sets another.
    insertToken("readers/one", "quorin");
    ASSERT_EQ(makeKey(kTokenKeys, "Director", "secret"), 0);
    EXPECT_EQ(count(), 1);
}
