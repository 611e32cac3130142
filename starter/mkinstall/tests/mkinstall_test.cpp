#include "kernel/data/tables/dbase/dbf_table.h"
#include "platform/os/process.h"
#include "shell/rights/rights_base.h"
#include "starter/mkinstall/sources.h"
#include "tests/support/folders.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace starter {
namespace {

using testing::HasSubstr;

platform::ProcessResult mkinstall(std::vector<std::string> arguments)
{
    return platform::runProcess({test::binPath("mkinstall"), std::move(arguments)}).value();
}

TEST(Mkinstall, MakesAnInstallationOnceAndWithFreshKeys)
{
    const test::TempFolder folder;
    const std::string user = "Мой банк/DATA/USERS/DEFAULT/";
    const auto made = mkinstall({folder.path("Мой банк"), "--passphrase", "фраза", "--bank", "bank.example:4000"});
    ASSERT_EQ(made.exitCode, 0) << made.output;

    EXPECT_EQ(folder.read("Мой банк/DATA/version.dat"), "\xF4\x01");
    EXPECT_THAT(folder.read(user + "zbr.ini"), HasSubstr("IdentRSA = Директор\r\n"_dos));
    EXPECT_THAT(folder.read(user + "zbr.ini"), HasSubstr("addr = bank.example\r\nport = 4000\r\n"));
    EXPECT_TRUE(folder.exists(user + "SEND") && folder.exists(user + "RECEIVE") && folder.exists(user + "TMP"));
    EXPECT_EQ(folder.read(user + "KEYS/pubring.key"), folder.read("Мой банк/BANK/pubring.key"));
    EXPECT_EQ(std::filesystem::status(folder.path(user + "KEYS/secring.key")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    shell::ZBR_Rights rights(platform::dosFromUtf8(folder.path(user)));
    ASSERT_EQ(rights.open(), shell::RightsResult::Ok);
    EXPECT_TRUE(rights.isFresh());
    EXPECT_EQ(rights.getRight(), (shell::Grant{account::Right::Administrator, 1}));

    const std::string keys = folder.read(user + "KEYS/pubring.key");
    EXPECT_EQ(mkinstall({folder.path("Мой банк"), "--passphrase", "x"}).exitCode, 1);
    EXPECT_EQ(folder.read(user + "KEYS/pubring.key"), keys);

    ASSERT_EQ(mkinstall({folder.path("second"), "--passphrase", "x"}).exitCode, 0);
    EXPECT_NE(folder.read("second/BANK/pubring.key"), keys);
}

TEST(Mkinstall, GivesTheTokenModuleItsKeysAndTheBanksKeyInOneFolder)
{
    const test::TempFolder folder;
    const std::string user = "DATA/USERS/DEFAULT/";
    const auto made = mkinstall({folder.path(), "--passphrase", "фраза", "--crypto", "gamma"});
    ASSERT_EQ(made.exitCode, 0) << made.output;

    const std::string settings = folder.read(user + "zbr.ini");
    EXPECT_THAT(settings, HasSubstr("CODE_DLL = sealgamma.dll\r\n"));
    EXPECT_THAT(settings, HasSubstr("[KeyCPC]\r\nIdentRSA = Директор\r\nStatRSA = 8\r\n"_dos));
    EXPECT_THAT(settings, HasSubstr("[SetCPC]\r\nIdentRSA = " + "Учебный банк"_win.bytes()));

    // Three records of 225 bytes on each side; two secret keys of the user's, one of the bank's.
    EXPECT_EQ(folder.read(user + "KEYS/UKT/pubkeys.ukt").size(), 675U);
    EXPECT_EQ(folder.read(user + "KEYS/UKT/seckeys.ukt").size(), 528U);
    EXPECT_EQ(folder.read("BANK/KEYS/pubkeys.ukt").size(), 675U);
    EXPECT_EQ(folder.read("BANK/KEYS/seckeys.ukt").size(), 264U);
    EXPECT_THAT(folder.read("BANK/bank.ini"), HasSubstr("Crypto = gamma\r\n"));
    EXPECT_EQ(std::filesystem::status(folder.path("BANK/bank.ini")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(Mkinstall, RefusesBadArguments)
{
    const test::TempFolder folder;
    const std::vector<std::string> cases[] = {
        {},
        {folder.path()},
        {folder.path(), "--passphrase"},
        {folder.path(), "--passphrase", "x", "--bank", "host"},
        {folder.path(), "--passphrase", "x", "--bank", "host:70000"},
        {folder.path(), "--passphrase", "x", "--crypto", "delta"},
        {folder.path(), "--passphrase", "x", "--crypto"},
    };
    for (const auto& arguments : cases)
        EXPECT_EQ(mkinstall(arguments).exitCode, 2) << testing::PrintToString(arguments);
    EXPECT_FALSE(folder.exists("DATA"));
}

TEST(Mkinstall, TreatsEachSourceByItsExtension)
{
    const test::TempFolder from, to;
    from.write("logo.png", "\x89\n\xFF");
    from.write("common.inc", "shared");
    from.write("SUB/post.dat.tsv", "LOGIN:8\tNAME:20\nbank\tУчебный банк\n");
    from.write("view.qol", "string main() { return \"готово\"; }");
    from.write("PROC1.APR.qol", "int main() { return 1; }");
    from.write("view.form", "object Form: TfmGen\nend\n");
    installSources(from.path(), to.path(), {});

    EXPECT_EQ(to.read("logo.png"), "\x89\n\xFF");
    EXPECT_FALSE(to.exists("common.inc"));
    EXPECT_TRUE(to.exists("PROC1.APR") && to.exists("view.sdm"));
    EXPECT_THAT(platform::runProcess({"qolc", {"--run", to.path("view.qlx")}})->output, HasSubstr("готово"));
    core::DBFTable table("post", core::OpenFlags::ReadOnly, "post.dat", to.path("SUB/"), false);
    ASSERT_TRUE(table.getFirst());
    EXPECT_EQ(table.field("NAME").asString(), "Учебный банк"_dos);
}

TEST(Mkinstall, LeavesNothingBehindAFailure)
{
    const test::TempFolder from, to;
    from.write("DATA/a.ini", "good");
    from.write("DATA/b.ini", "no — dash in cp866");
    to.write("mine.txt", "stays");

    EXPECT_THAT([&] { makeInstallation({.folder = to.path(), .sources = from.path()}); },
                testing::ThrowsMessage<InstallError>(HasSubstr("b.ini")));
    EXPECT_FALSE(to.exists("DATA"));
    EXPECT_TRUE(to.exists("mine.txt"));
}

}  // namespace
}  // namespace starter
