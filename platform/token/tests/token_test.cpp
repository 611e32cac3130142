#include "platform/token/token.h"
#include "tests/support/folders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace token = platform::token;

namespace {

class Tokens : public ::testing::Test {
protected:
    void SetUp() override { ::setenv(token::kReadersVariable, folder.path("readers").c_str(), 1); }
    void TearDown() override { ::unsetenv(token::kReadersVariable); }

    std::vector<token::Reader> readers() const
    {
        auto listed = token::listReaders();
        EXPECT_TRUE(listed);
        return listed.value_or(std::vector<token::Reader>{});
    }

    test::TempFolder folder;
};

}  // namespace

TEST_F(Tokens, ReadersAreListedByNameWithTheirTokens)
{
    ::unsetenv(token::kReadersVariable);
    ASSERT_TRUE(token::listReaders());
    EXPECT_TRUE(token::listReaders()->empty()) << "none configured";

    ::setenv(token::kReadersVariable, folder.path("missing").c_str(), 1);
    EXPECT_FALSE(token::listReaders());

    ::setenv(token::kReadersVariable, folder.path("readers").c_str(), 1);
    folder.write("readers/b-empty/.keep", "");
    ASSERT_TRUE(token::formatToken(folder.path("readers/a-token"), "pin", {0xA000}));
    const auto listed = readers();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].name, "a-token");
    EXPECT_TRUE(listed[0].tokenPresent);
    EXPECT_EQ(listed[1].name, "b-empty");
    EXPECT_FALSE(listed[1].tokenPresent);
    EXPECT_FALSE(token::Token::bind(listed[1]));
    EXPECT_EQ(folder.read("readers/a-token/token.pin").find("pin"), std::string::npos);
}

TEST_F(Tokens, FilesNeedALoginAndTakeTheSizeOfWhatIsWritten)
{
    ASSERT_TRUE(token::formatToken(folder.path("readers/one"), "pin", {0xA000}));
    auto bound = token::Token::bind(readers().at(0));
    ASSERT_TRUE(bound);
    std::optional<token::Directory> directory;
    EXPECT_EQ(bound->openDirectory(0xA000, 7, true, directory), token::Result::Failed) << "not logged in";
    EXPECT_EQ(bound->login("PIN"), token::Login::Refused);
    ASSERT_EQ(bound->login("pin"), token::Login::Accepted);
    EXPECT_EQ(bound->openDirectory(0xB000, 7, true, directory), token::Result::Failed) << "no such root";
    EXPECT_EQ(bound->openDirectory(0xA000, 7, false, directory), token::Result::Missing);
    ASSERT_EQ(bound->openDirectory(0xA000, 7, true, directory), token::Result::Ok);

    std::string bytes;
    EXPECT_EQ(directory->read(2, bytes), token::Result::Missing);
    ASSERT_EQ(directory->write(2, "a longer content"), token::Result::Ok);
    ASSERT_EQ(directory->write(2, "short"), token::Result::Ok);
    ASSERT_EQ(directory->read(2, bytes), token::Result::Ok);
    EXPECT_EQ(bytes, "short");
    EXPECT_EQ(directory->remove(2), token::Result::Ok);
    EXPECT_EQ(directory->read(2, bytes), token::Result::Missing);
}

TEST_F(Tokens, DirectoriesNestAndListTheirEntriesByNumber)
{
    ASSERT_TRUE(token::formatToken(folder.path("readers/one"), "pin", {0xA000}));
    auto bound = token::Token::bind(readers().at(0));
    ASSERT_TRUE(bound && bound->login("pin") == token::Login::Accepted);
    std::optional<token::Directory> carrier;
    std::optional<token::Directory> inner;
    ASSERT_EQ(bound->openDirectory(0xA000, 1, true, carrier), token::Result::Ok);
    EXPECT_EQ(carrier->openDirectory(0xCA00, false, inner), token::Result::Missing);
    ASSERT_EQ(carrier->openDirectory(0xCA00, true, inner), token::Result::Ok);
    ASSERT_EQ(inner->write(1, "authority"), token::Result::Ok);
    ASSERT_EQ(carrier->write(0x10, "second"), token::Result::Ok);
    ASSERT_EQ(carrier->write(2, "first"), token::Result::Ok);
    folder.write("readers/one/A000/0001/notes.txt", "");  // no number: not the token's

    const auto entries = carrier->entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].number, 2u);
    EXPECT_EQ(entries[1].number, 0x10u);
    EXPECT_EQ(entries[2].number, 0xCA00u);
    EXPECT_TRUE(entries[2].isDirectory);
    EXPECT_FALSE(entries[0].isDirectory);
}

TEST_F(Tokens, LockAfterTheirTriesUntilFormattedAgain)
{
    ASSERT_TRUE(token::formatToken(folder.path("readers/one"), "pin", {0xA000}));
    auto bound = token::Token::bind(readers().at(0));
    ASSERT_TRUE(bound);
    for (int refused = 1; refused < token::kLoginTries; ++refused)
        ASSERT_EQ(bound->login("wrong"), token::Login::Refused);
    ASSERT_EQ(bound->login("pin"), token::Login::Accepted)
        << "a right password before the last try starts the count again";
    for (int refused = 0; refused < token::kLoginTries; ++refused)
        ASSERT_EQ(bound->login("wrong"), token::Login::Refused);
    EXPECT_TRUE(bound->locked());
    EXPECT_EQ(bound->login("pin"), token::Login::Refused);
    EXPECT_TRUE(token::Token::bind(readers().at(0))->locked()) << "the count is the token's, not the session's";

    ASSERT_TRUE(token::formatToken(folder.path("readers/one"), "pin", {0xA000}));
    EXPECT_EQ(bound->login("pin"), token::Login::Accepted);
}

TEST_F(Tokens, TakenOutAfterTheBindRefuseNothingAndKeepTheirCount)
{
    ASSERT_TRUE(token::formatToken(folder.path("readers/one"), "pin", {0xA000}));
    auto bound = token::Token::bind(readers().at(0));
    ASSERT_TRUE(bound);
    ASSERT_EQ(bound->login("wrong"), token::Login::Refused);
    std::filesystem::rename(folder.path("readers/one"), folder.path("aside"));

    for (const char* password : {"pin", "wrong"}) {
        EXPECT_EQ(bound->login(password), token::Login::Absent) << password;
        EXPECT_FALSE(bound->loggedIn());
    }
    std::filesystem::rename(folder.path("aside"), folder.path("readers/one"));
    EXPECT_EQ(bound->refusals(), 1) << "neither counted nor started again";
    EXPECT_EQ(bound->login("pin"), token::Login::Accepted);
    EXPECT_EQ(bound->refusals(), 0);
}
