#include "platform/certs/certs.h"
#include "tests/support/folders.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace {

using namespace platform::certs;
using platform::winFromUtf8;

class Carriers : public testing::Test {
protected:
    void SetUp() override { setCarrierFolders({folder.path("floppy"), folder.path("tokens")}); }
    void TearDown() override { setCarrierFolders({}); }

    test::TempFolder folder;
};

TEST_F(Carriers, MapTheFloppyAndTokensToTheirFolders)
{
    std::filesystem::create_directories(folder.path("tokens/0001"));
    const struct {
        std::string_view path;
        std::string expected;
    } cases[] = {
        {"a:", folder.path("floppy\\")},
        {"a:/", folder.path("floppy\\")},
        {"a:\\", folder.path("floppy\\")},
        {"A:\\KEYS", folder.path("floppy\\KEYS\\")},
        {"etoken:\\0001\\", folder.path("tokens\\0001\\")},
        {"abc\\", "abc\\"},
        {"a:x", "a:x\\"},  // only "a:" itself is the floppy
    };
    for (const auto& [path, expected] : cases) {
        const Outcome<std::string> mapped = carrierFolder(path);
        ASSERT_TRUE(mapped) << path;
        EXPECT_EQ(*mapped, expected) << path;
    }
    EXPECT_EQ(carrierFolder("etoken:\\0002\\").code(), Code::TokenAbsent);
    EXPECT_EQ(authorityFolder("etoken:\\0001\\"), "etoken:\\0001\\ca00");
    EXPECT_EQ(authorityFolder("a:"), "a:\\ca");
    EXPECT_EQ(revocationFolder("keys\\"), "keys\\crl");
    EXPECT_TRUE(tokenPresent("etoken:\\0001\\"));
    EXPECT_FALSE(tokenPresent("etoken:\\..\\"));
}

TEST_F(Carriers, AreCreatedOnceAndOverwriteOnlyTheirOwnFiles)
{
    const std::string carrier = folder.path("program/");
    folder.write("program/frontdesk.ini", "kept");
    EXPECT_EQ(checkCarrier(carrier), Code::NoCarrier);  // a folder without carrier files
    EXPECT_EQ(checkCarrier(folder.path("missing/")), Code::NoCarrier);

    ASSERT_EQ(createCarrier(carrier, false), Code::Ok);
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", "secret", "first"}));
    EXPECT_EQ(checkCarrier(carrier), Code::Ok);
    EXPECT_EQ(createCarrier(carrier, false), Code::CarrierExists);
    EXPECT_EQ(listKeys(carrier)->size(), 1u);

    ASSERT_EQ(createCarrier(carrier, true), Code::Ok);
    EXPECT_TRUE(listKeys(carrier)->empty());
    EXPECT_EQ(folder.read("program/frontdesk.ini"), "kept");
}

TEST_F(Carriers, KeepKeysToTheirOwner)
{
    const std::string carrier = folder.path("keys/");
    ASSERT_EQ(createCarrier(carrier, false), Code::Ok);
    const Outcome<KeyInfo> key = generateKey(carrier, {"ECR3410", "secret"});
    ASSERT_TRUE(key);
    struct stat status {};
    ASSERT_EQ(stat(key->file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST_F(Carriers, CopyOntoATokenUnderNumberedNamesAndStayUsable)
{
    const std::string carrier = folder.path("keys/");
    ASSERT_EQ(createCarrier(carrier, false), Code::Ok);
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", "secret", "one"}));
    ASSERT_TRUE(generateKey(carrier, {"ECR3410", "secret", "two"}));
    folder.write("keys/notes.txt", "not a carrier file");
    std::filesystem::create_directories(folder.path("tokens/0001"));

    ASSERT_EQ(copyCarrier(carrier, "etoken:\\0001\\"), Code::Ok);
    EXPECT_TRUE(folder.exists("tokens/0001/0001"));
    EXPECT_TRUE(folder.exists("tokens/0001/0003"));
    EXPECT_FALSE(folder.exists("tokens/0001/0004"));
    EXPECT_EQ(checkCarrier("etoken:\\0001\\"), Code::Ok);
    const Outcome<Keys> copied = Keys::load("etoken:\\0001\\", "secret");
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->infos().size(), 2u);

    EXPECT_NE(copyCarrier(carrier, carrier), Code::Ok);
    EXPECT_EQ(copyCarrier(carrier, "etoken:\\0009\\"), Code::TokenAbsent);
}

}  // namespace
