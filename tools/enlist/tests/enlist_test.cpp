/*
 * Runs the built enlist program against a temporary folder and checks its exit code, its messages
 * and the files it leaves behind. The fixture writes template folders under DATA/USERS and hands
 * the folder to each run. Two checks complement each other: expectCopies compares the content of
 * the files it is given, while namesIn lists what is really there, so a file too many fails as
 * well. Exit code 1 stands for a refused command line and 2 for a failure in addUser. The last
 * test works on a folder that mkinstall has filled instead.
 */
#include "platform/os/process.h"
#include "tests/support/folders.h"
#include "tests/support/full_disk.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace enlist {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;
using testing::Not;
using testing::UnorderedElementsAreArray;

// The program prints this before it looks at its arguments, so every exact output expected below
// starts with it.
const std::string kBanner = "\nЗаведение нового пользователя в системе Финдеск\n";
constexpr char kUsers[] = "DATA/USERS/";
// The order counts: it is the order of copying, and one test drops the last name and expects
// plugin.ini to be the file reported.
const std::vector<std::string> kRequired = {"post.dat", "qtype.dat", "zbr.ini", "rights.dat", "plugin.ini"};
const std::vector<std::string> kOptional = {
    "code_ver.dat", "autoproc.ini", "codeplug.ini", "mod_plug.ini", "printer.ini", "xtm.ini", "arch_in.mnu",
    "arch_out.mnu", "code.mnu",     "import.mnu",   "seans.mnu",    "sended.mnu",  "work.mnu"};

// Gives paths relative to the folder, at any depth, and lists subfolders as entries too. The order
// of a directory iterator is unspecified, so lists written by hand are compared without order.
std::vector<std::string> namesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        names.push_back(std::filesystem::relative(entry.path(), folder).string());
    return names;
}

class Enlist : public testing::Test {
protected:
    /// A template folder with a file of its own content for each name.
    void makeUser(const std::string& user, const std::vector<std::string>& files) const
    {
        // The content holds the user and the file name, so a copy from the wrong template or of
        // the wrong file differs. CR LF, 0x1A and a zero byte show that the copy is binary; the s
        // suffix keeps what follows the zero.
        for (const std::string& file : files)
            folder_.write(kUsers + user + '/' + file, user + ' ' + file + "\r\n\x1A\0 bytes"s);
    }

    platform::ProcessResult run(std::vector<std::string> arguments) const
    {
        return platform::runProcess({test::binPath("enlist"), std::move(arguments), folder_.path()}).value();
    }

    void expectCopies(const std::string& from, const std::string& to, const std::vector<std::string>& files) const
    {
        for (const std::string& file : files)
            EXPECT_EQ(folder_.read(kUsers + to + '/' + file), folder_.read(kUsers + from + '/' + file)) << file;
    }

    test::TempFolder folder_;
};

TEST_F(Enlist, CopiesTheUserDefaultAndRefusesToDoItTwice)
{
    makeUser("DEFAULT", kRequired);
    makeUser("DEFAULT", kOptional);
    // This name is in neither list, so the exact comparison of names below fails if the program
    // copies whole folders.
    folder_.write("DATA/USERS/DEFAULT/zbrstate.ini", "not a file of the template");

    const auto made = run({"Иванов"});
    EXPECT_EQ(made.exitCode, 0);
    EXPECT_EQ(made.output, kBanner + "\nСоздан новый пользователь 'Иванов' по шаблону 'DEFAULT'\n\n"s);
    std::vector<std::string> all = kRequired;
    all.insert(all.end(), kOptional.begin(), kOptional.end());
    expectCopies("DEFAULT", "Иванов", all);
    EXPECT_THAT(namesIn(folder_.path("DATA/USERS/Иванов")), UnorderedElementsAreArray(all));

    // Changes one copy, so that a second run that wrote over it would be noticed.
    folder_.write("DATA/USERS/Иванов/zbr.ini", "his own");
    // The second spelling differs only in case. It must find the same folder, while the message
    // repeats it as typed.
    for (const std::string name : {"Иванов", "иВАНОВ"}) {
        const auto again = run({name});
        EXPECT_EQ(again.exitCode, 2);
        EXPECT_EQ(again.output, kBanner + "\nПользователь '" + name + "' уже существует\n\n");
    }
    EXPECT_EQ(folder_.read("DATA/USERS/Иванов/zbr.ini"), "his own");
    EXPECT_THAT(namesIn(folder_.path(kUsers)), testing::Contains("Иванов/zbr.ini"));
}

TEST_F(Enlist, TakesTheNamedTemplateWithoutAnyOptionalFile)
{
    makeUser("DEFAULT", kRequired);
    makeUser("KASSA", kRequired);
    // The folder is KASSA but the name is typed in lower case: the message keeps the typed form.
    // DEFAULT is there too, with other content, so falling back to it would fail the comparison.
    const auto made = run({"PETROV", "kassa"});
    EXPECT_EQ(made.exitCode, 0);
    EXPECT_THAT(made.output, HasSubstr("\nСоздан новый пользователь 'PETROV' по шаблону 'kassa'\n\n"));
    expectCopies("KASSA", "PETROV", kRequired);
    EXPECT_THAT(namesIn(folder_.path("DATA/USERS/PETROV")), UnorderedElementsAreArray(kRequired));
}

TEST_F(Enlist, StopsAtTheFirstMissingRequiredFileButCopiesTheOptionalOnes)
{
    // Four of the five required files, without plugin.ini. The run copies these four, reports the
    // fifth, and still goes on to the two optional ones.
    std::vector<std::string> present(kRequired.begin(), kRequired.end() - 1);
    present.insert(present.end(), {"xtm.ini", "work.mnu"});
    makeUser("DEFAULT", present);

    const auto made = run({"NEW"});
    EXPECT_EQ(made.exitCode, 2);
    EXPECT_EQ(made.output, kBanner + "\nНевозможно открыть файл data\\users\\DEFAULT\\plugin.ini\n\n"s);
    expectCopies("DEFAULT", "NEW", present);
    EXPECT_THAT(namesIn(folder_.path("DATA/USERS/NEW")), UnorderedElementsAreArray(present));

    // Nothing after the missing file of the list is copied.
    makeUser("SHORT", {"post.dat", "zbr.ini", "rights.dat", "plugin.ini", "xtm.ini"});
    // qtype.dat is second in the list, so only post.dat comes before the stop; xtm.ini arrives
    // through the optional list, which is walked all the same.
    EXPECT_THAT(run({"OTHER", "SHORT"}).output, HasSubstr("файл data\\users\\SHORT\\qtype.dat\n"));
    EXPECT_THAT(namesIn(folder_.path("DATA/USERS/OTHER")), UnorderedElementsAreArray({"post.dat", "xtm.ini"}));
}

TEST_F(Enlist, ShowsANameThatTheDosCodePageLacksAsTyped)
{
    makeUser("DEFAULT", kRequired);
    makeUser("Ким-新", kRequired);
    const auto made = run({"用户 №1", "Ким-新"});
    EXPECT_EQ(made.exitCode, 0);
    EXPECT_EQ(made.output, kBanner + "\nСоздан новый пользователь '用户 №1' по шаблону 'Ким-新'\n\n"s);
    expectCopies("Ким-新", "用户 №1", kRequired);

    // The template is checked before the new user, so this run needs the DEFAULT folder made above
    // to get as far as the name that is taken.
    const auto again = run({"用户 №1"});
    EXPECT_EQ(again.output, kBanner + "\nПользователь '用户 №1' уже существует\n\n"s);
    EXPECT_EQ(run({"新", "无"}).output, kBanner + "\nПользователь '无' не существует\n\n"s);
    makeUser("DEFAULT", {"xtm.ini"});
    folder_.write("DATA/USERS/DEFAULT/plugin.ini", std::string(200, 'x'));
    // The plugin.ini of 200 bytes exceeds this limit of 100, so reading works and writing fails:
    // the message must name the target, under the new user's name as typed.
    const test::FullDisk full(100);
    EXPECT_EQ(run({"新"}).output, kBanner + "\nНевозможно открыть файл data\\users\\新\\plugin.ini\n\n"s);
}

TEST_F(Enlist, SaysOnceThatTheNewFolderCannotBeMade)
{
    makeUser("DEFAULT", kRequired);
    makeUser("DEFAULT", kOptional);
    // A link to nowhere: the name is free, but no folder can be made under it.
    std::filesystem::create_symlink(folder_.path("nowhere/NEW"), folder_.path("DATA/USERS/NEW"));
    const auto made = run({"NEW"});
    EXPECT_EQ(made.exitCode, 2);
    // One message for eighteen files: addUser returns before any copy and names the first required
    // file.
    EXPECT_EQ(made.output, kBanner + "\nНевозможно открыть файл data\\users\\NEW\\post.dat\n\n"s);
    EXPECT_FALSE(folder_.exists("nowhere"));
}

TEST_F(Enlist, NamesTheCopyThatCannotBeWritten)
{
    makeUser("DEFAULT", kRequired);
    makeUser("DEFAULT", {"xtm.ini", "work.mnu"});
    // A required file that cannot be written ends its list: zbr.ini is third, so FIRST gets two
    // required files and both optional ones. An optional file ends nothing: SECOND gets all but
    // xtm.ini. The file that failed is in neither list, so no partial copy may remain.
    const struct {
        std::string user, tooLarge, message;
        std::vector<std::string> copied;
    } cases[] = {
        {"FIRST", "zbr.ini", "data\\users\\FIRST\\zbr.ini", {"post.dat", "qtype.dat", "xtm.ini", "work.mnu"}},
        {"SECOND",
         "xtm.ini",
         "data\\users\\SECOND\\xtm.ini",
         {"post.dat", "qtype.dat", "zbr.ini", "rights.dat", "plugin.ini", "work.mnu"}},
    };
    constexpr std::size_t kLargestFile = 100;
    for (const auto& [user, tooLarge, message, copied] : cases) {
        folder_.write("DATA/USERS/DEFAULT/" + tooLarge, std::string(2 * kLargestFile, 'x'));
        // Declared outside the block, so that the result outlives the limit, which is lifted
        // before the test writes and checks files again.
        std::optional<platform::ProcessResult> made;
        {
            const test::FullDisk full(kLargestFile);  // the program inherits it
            made = platform::runProcess({test::binPath("enlist"), {user}, folder_.path()});
        }
        // Puts the short content back; otherwise the next case would already stop at zbr.ini.
        makeUser("DEFAULT", {tooLarge});
        ASSERT_TRUE(made);
        EXPECT_EQ(made->exitCode, 2) << user;
        EXPECT_EQ(made->output, kBanner + "\nНевозможно открыть файл " + message + "\n\n");
        EXPECT_THAT(namesIn(folder_.path(kUsers + user)), UnorderedElementsAreArray(copied));
    }
}

TEST_F(Enlist, RefusesWrongCommandLinesAndNamesThatLeaveTheUsersFolder)
{
    makeUser("DEFAULT", kRequired);
    // Wrong counts, separators, "..", an empty name and one of 256 bytes. The two long template
    // paths lead back to the real DEFAULT folder, so only the check of the name can refuse them,
    // not a missing template.
    const std::vector<std::string> cases[] = {
        {},
        {"A", "B", "C"},
        {"..\\outside"},
        {"../outside"},
        {"a/b"},
        {"a\\b"},
        {".."},
        {"x..y"},
        {""},
        {"NEW", "..\\..\\DATA\\USERS\\DEFAULT"},
        {"NEW", "../USERS/DEFAULT"},
        {std::string(256, 'N')},
    };
    const std::vector<std::string> before = namesIn(folder_.path());
    for (const auto& arguments : cases) {
        const auto refused = run(arguments);
        EXPECT_EQ(refused.exitCode, 1) << testing::PrintToString(arguments);
        EXPECT_THAT(refused.output, testing::StartsWith(kBanner));
        EXPECT_THAT(refused.output, Not(HasSubstr("Создан")));
    }
    EXPECT_THAT(run({}).output, HasSubstr("\n Вызов: ENLIST <Новый_Пользователь> [<Пользователь_Шаблон>]\n\n"));
    EXPECT_THAT(run({"..\\x"}).output, HasSubstr("\nНедопустимое имя пользователя '..\\x'\n\n"));
    EXPECT_EQ(namesIn(folder_.path()), before);
    // 255 bytes is the longest name allowed. This run succeeds and adds a folder, so it must
    // follow the comparison with the earlier listing.
    EXPECT_EQ(run({std::string(255, 'N')}).exitCode, 0);
}

TEST_F(Enlist, NeedsTheTemplate)
{
    makeUser("DEFAULT", kRequired);
    const auto made = run({"NEW", "NOBODY"});
    EXPECT_EQ(made.exitCode, 2);
    EXPECT_EQ(made.output, kBanner + "\nПользователь 'NOBODY' не существует\n\n"s);
    // The template is looked for before the new folder is made, so a failure here leaves no empty
    // user.
    EXPECT_FALSE(folder_.exists("DATA/USERS/NEW"));
}

TEST(EnlistPractice, AddsAUserToThePracticeInstallation)
{
    const test::TempFolder folder;
    const auto installed =
        platform::runProcess({test::binPath("mkinstall"), {folder.path("site"), "--passphrase", "x"}}).value();
    // Stops here on failure, as the next run needs the DEFAULT user of that installation.
    ASSERT_EQ(installed.exitCode, 0) << installed.output;
    const auto made = platform::runProcess({test::binPath("enlist"), {"KASSIR"}, folder.path("site")}).value();
    EXPECT_EQ(made.exitCode, 0) << made.output;
    for (const std::string& file : kRequired)
        EXPECT_EQ(folder.read("site/DATA/USERS/KASSIR/" + file), folder.read("site/DATA/USERS/DEFAULT/" + file));
}

}  // namespace
}  // namespace enlist
