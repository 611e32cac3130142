#include "account/user.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "shell/startup/instance_guard.h"
#include "shell/tests/fixture.h"

namespace shell {
namespace {

using account::Right;
using testing::HasSubstr;

class Program : public ShellTest {
protected:
    /// The real executable, in a process of its own.
    [[nodiscard]] platform::ProcessResult start(std::vector<std::string> arguments) const
    {
        arguments.insert(arguments.begin(), '-' + practice.path());
        return platform::runProcess({test::binPath("frontdesk"), arguments}).value();
    }

    static void expectEnd(const platform::ProcessResult& result, ExitCode code, const std::string& reason)
    {
        EXPECT_EQ(result.exitCode, static_cast<int>(code)) << result.output;
        EXPECT_THAT(result.output, HasSubstr(reason));
    }

    void copyProfile(const std::string& name) const
    {
        const std::string from = practice.storedPath("DATA/USERS/DEFAULT/");
        const std::string to = practice.storedPath("DATA/USERS/" + name + '/');
        ASSERT_TRUE(platform::createFolder(to));
        for (const platform::FileInfo& file : platform::listFolder(from))
            ASSERT_TRUE(file.isFolder || platform::copyFile(from + file.name, to + file.name));
    }
};

TEST_F(Program, OnlyASessionRunsBesideAnotherCopyAndOnlyWithItsRight)
{
    practice.addPerson({"anna", "secret"}, Right::View | Right::Sign);
    copyProfile("CASHIER");
    account::setDefaultPath(practice.storedPath("data/../"));
    const InstanceGuard running("ZBR500");
    ASSERT_FALSE(running.isTakenByAnother());

    expectEnd(start({}), ExitCode::AlreadyRunning, "Программа уже запущена");
    expectEnd(start({"@anna", "&secret", "~4,0,CASHIER,k,p"}), ExitCode::Forbidden, "Действие запрещено");

    const InstanceGuard session("cashier");
    expectEnd(start({"@anna", "&secret", "~4,0,CASHIER,k,p"}), ExitCode::AlreadyRunning, "Программа уже запущена");

    practice.write("DATA/common.ini", "[Start]\nMultiRun = 1\n");
    expectEnd(start({"@anna", "&secret", "~9,1"}), ExitCode::Ok, "");
}

TEST_F(Program, StopsAtAnotherDataVersion)
{
    ASSERT_TRUE(platform::writeFile(practice.storedPath("DATA/version.dat"), "\xF5\x01"));
    expectEnd(start({"@Администратор", "~9,1"}), ExitCode::WrongDataVersion, "version.dat");
}

TEST_F(Program, AReloginHandsThePasswordOverUnseen)
{
    practice.addPerson({"Анна Л"_dos, "top-secret"}, Right::View);
    practice.write("DATA/common.ini", "[Start]\nUseName = 1\n");
    practice.write("DATA/automate.ini", "[AUTO]\nName = WORK\nCommand = 900\n");
    practice.writeUserFile("xtm.ini",
                           "[START]\nFunc = SYSTEM\nFile = cat /proc/$PPID/cmdline /proc/$PPID/environ >> seen.txt\n");
    copyProfile("OTHER");

    expectEnd(start({"@Анна Л", "&top-secret"}), ExitCode::Ok, "");
    const std::string seen = platform::readFile(practice.storedPath("seen.txt")).value();
    EXPECT_THAT(seen, HasSubstr("@Анна Л"));
    EXPECT_THAT(seen, HasSubstr(std::string("\0OTHER\0", 7)));
    EXPECT_THAT(seen, testing::Not(HasSubstr("top-secret")));
}

TEST_F(Program, UnattendedJobsTestTheirRightsAndTheirFiles)
{
    const Credentials nobody = practice.addPerson({"nobody", ""}, Right::None);
    const Credentials clerk = practice.addPerson({"clerk", ""}, Right::View | Right::Print);
    const std::string missing = practice.storedPath("none.txt");
    const struct {
        Credentials person;
        StartJob job;
        ExitCode expected;
    } cases[] = {
        {nobody, {StartMode::OpenViews, 1, missing}, ExitCode::Forbidden},
        {nobody, {StartMode::PrintView, 16, missing}, ExitCode::Forbidden},
        {nobody, {StartMode::PrintBatch, 1, missing}, ExitCode::Forbidden},
        {clerk, {StartMode::OpenViews, 1, missing}, ExitCode::Failed},
        {clerk, {StartMode::PrintView, 16, missing}, ExitCode::Failed},
        {clerk, {StartMode::PrintBatch, 1, missing}, ExitCode::Failed},
        {clerk, {StartMode::PrintView, 444, missing}, ExitCode::Ok},  // a type that is not printed
    };
    for (const auto& [person, job, expected] : cases) {
        StartOptions options = practice.options(person);
        options.job = job;
        EXPECT_EQ(runProgram(options).code, expected) << person.name << static_cast<int>(job.mode);
    }
}

TEST_F(Program, TheUserChoosesAFolderWhenTheInstallationAsksForIt)
{
    practice.write("DATA/common.ini", "[Start]\nSelectUser = 1\n");
    practice.write("DATA/automate.ini", "[AUTO]\nName = WORK\nCommand = 900\n");
    copyProfile("ALPHA");

    test::ModalScript script;
    script.then([](QWidget&) { test::pressKey(Qt::Key_Escape); });
    EXPECT_EQ(runProgram(practice.options()).code, ExitCode::LoginFailed);

    script.then([](QWidget&) {
        test::pressKey(Qt::Key_Up);
        test::pressKey(Qt::Key_Return);
    });
    const Outcome outcome = runProgram(practice.options());
    EXPECT_EQ(outcome.code, ExitCode::Ok);
    EXPECT_FALSE(outcome.restart);
    EXPECT_EQ(account::getUserName(), "ALPHA");
}

}  // namespace
}  // namespace shell
