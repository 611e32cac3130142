/*
 * Checks how the program starts, what it refuses and with which exit code it ends. start() runs
 * the real executable in a process of its own, so command line, standard error and exit code are
 * covered; runJob and runProgram work inside the test process, where the probe's trace and the
 * queued answers to boxes can be used. The installation's files are prepared before each run,
 * because the program reads them as it starts.
 */
#include "account/queue_bases.h"
#include "account/user.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "platform/printing/pdf_capture.h"
#include "shell/startup/instance_guard.h"
#include "shell/tests/fixture.h"
#include "tests/support/pdf/pdf_text.h"

#include <filesystem>

namespace shell {
namespace {

using account::Right;
using testing::ElementsAre;
using testing::HasSubstr;
using namespace std::string_literals;

/// An exchange by Директор, with the practice pass phrase.
const std::string kSession = "~4,0,DEFAULT,Директор,"s + test::Practice::kPassPhrase;

// Tests that must see the process from outside use start(); those that need trace() or a printed
// file use runJob.
class Program : public ShellTest {
protected:
    /// The real executable, in a process of its own. One that waits on a window nobody can close is ended, with 124.
    [[nodiscard]] platform::ProcessResult start(std::vector<std::string> arguments,
                                                const std::string& program = test::binPath("frontdesk")) const
    {
        // Puts the limit of 60 seconds, the program and its installation folder ahead of the
        // test's own arguments, as timeout expects the limit first.
        arguments.insert(arguments.begin(), {"60", program, '-' + practice.path()});
        return platform::runProcess({"timeout", arguments}).value();
    }

    // The output is printed along with a wrong code, since it is the one clue to what happened in
    // the other process.
    static void expectEnd(const platform::ProcessResult& result, ExitCode code, const std::string& reason)
    {
        EXPECT_EQ(result.exitCode, static_cast<int>(code)) << result.output;
        EXPECT_THAT(result.output, HasSubstr(reason));
    }

    [[nodiscard]] ExitCode runJob(const Credentials& person, const StartJob& job) const
    {
        StartOptions options = practice.options(person);
        options.job = job;
        return runProgram(options).code;
    }

    // Copies the files of the profile DEFAULT but none of its subfolders. A failed ASSERT leaves
    // this helper only; the calling test goes on.
    void copyProfile(const std::string& name) const
    {
        const std::string from = practice.storedPath("DATA/USERS/DEFAULT/");
        const std::string to = practice.storedPath("DATA/USERS/" + name + '/');
        ASSERT_TRUE(platform::createFolder(to));
        for (const platform::FileInfo& file : platform::listFolder(from))
            ASSERT_TRUE(file.isFolder || platform::copyFile(from + file.name, to + file.name));
    }
};

TEST_F(Program, AnUnattendedSessionWaitsOnNoMessageBox)
{
    // If a message box were waiting for an answer, the run would end with 124 instead of the
    // expected code.
    practice.configure("Interface", "AutoSeans", "1");
    expectEnd(start({"@Администратор", kSession}), ExitCode::ExchangeFailed, "Section NULL !");
}

TEST_F(Program, AnUnattendedSessionWithAWrongPasswordEndsWithoutALoginWindow)
{
    practice.configure("Interface", "AutoSeans", "1");
    practice.addPerson({"anna", "secret"}, Right::Session);
    expectEnd(start({"@anna", "&wrong", kSession}), ExitCode::LoginFailed, "Вход в систему не выполнен");
}

TEST_F(Program, AnUnattendedSessionThatCannotBeginSaysWhyOnTheStandardError)
{
    const std::string user = "DATA/USERS/DEFAULT/";
    const std::vector<std::string> session{"@Администратор", kSession};
    expectEnd(start({"@Администратор", "~4,0,NOSUCH,Директор,"s + test::Practice::kPassPhrase}), ExitCode::LoginFailed,
              "Ошибка инициализации пользователя 'NOSUCH'");

    // The session's own field names the profile, so the user choice never opens.
    practice.write("DATA/common.ini", "[Start]\nSelectUser = 1\n");
    expectEnd(start({"@Администратор", "~4,1,NOSUCH,Директор,"s + test::Practice::kPassPhrase}), ExitCode::LoginFailed,
              "'NOSUCH'");

    // The order of the two removals matters. With rights.dat gone the rights are blamed; with
    // zbr.ini gone too, the profile's own error comes first and hides the other.
    ASSERT_TRUE(platform::removeFile(practice.storedPath(user + "rights.dat")));
    expectEnd(start(session), ExitCode::LoginFailed, "Невозможно открыть каталог прав");
    ASSERT_TRUE(platform::removeFile(practice.storedPath(user + "zbr.ini")));
    expectEnd(start(session), ExitCode::LoginFailed, "Ошибка инициализации пользователя 'DEFAULT'");

    std::vector<std::string> elsewhere = session;
    // start() puts the practice folder in front, so two folders are named and the later one
    // counts.
    elsewhere.push_back('-' + practice.path("nowhere"));
    expectEnd(start(elsewhere), ExitCode::NoInstallation, "version.dat");
}

TEST_F(Program, AnUnattendedSessionWithoutTheDocumentListsSaysSoOnTheStandardError)
{
    // The program and all its libraries but docdesk. Libraries are sought beside the real file of platformos.
    const test::TempFolder folder;
    // A copied file has its real place in the new folder, while a link leads back to the full set,
    // where docdesk would be found. Hence two files are copied and the rest linked.
    for (const auto& entry : std::filesystem::directory_iterator(test::binPath(""))) {
        const std::string name = entry.path().filename();
        if (name == "frontdesk" || name == "platformos.so")
            std::filesystem::copy_file(entry.path(), folder.path(name));
        else if (name != "docdesk.so")
            std::filesystem::create_symlink(entry.path(), folder.path(name));
    }

    expectEnd(start({"@Администратор", kSession}, folder.path("frontdesk")), ExitCode::Failed, "docdesk");
}

TEST_F(Program, OnlyASessionRunsBesideAnotherCopyAndOnlyWithItsRight)
{
    practice.addPerson({"anna", "secret"}, Right::View | Right::Sign);
    copyProfile("CASHIER");
    // The path is spelled in another way than the one given to the started program, yet both must
    // meet at the same guard.
    account::setDefaultPath(practice.storedPath("data/../"));
    // Held by the test process, so the started programs find another copy running.
    const InstanceGuard running("ZBR500");
    ASSERT_FALSE(running.isTakenByAnother());

    expectEnd(start({}), ExitCode::AlreadyRunning, "Программа уже запущена");
    // The session gets past the running copy and fails on the right, as anna may just view and
    // sign.
    expectEnd(start({"@anna", "&secret", "~4,0,CASHIER,k,p"}), ExitCode::Forbidden, "Действие запрещено");

    // Guards the profile CASHIER under a name in small letters. The same command that was
    // Forbidden above now stops at the guard, so the guard is tried before the right.
    const InstanceGuard session("cashier");
    expectEnd(start({"@anna", "&secret", "~4,0,CASHIER,k,p"}), ExitCode::AlreadyRunning, "Программа уже запущена");

    // MultiRun lets the program start although both guards are still held.
    practice.write("DATA/common.ini", "[Start]\nMultiRun = 1\n");
    expectEnd(start({"@anna", "&secret", "~9,1"}), ExitCode::Ok, "");
}

TEST_F(Program, SaysSoWhenThereIsNoDisplay)
{
    // Calls env directly and not through start(), because the variables have to be removed from
    // the environment before the program begins.
    const platform::ProcessResult result =
        platform::runProcess({"env",
                              {"-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "QT_QPA_PLATFORM",
                               test::binPath("frontdesk"), '-' + practice.path(), "@Администратор", "~9,1"}})
            .value();
    expectEnd(result, ExitCode::Failed, "QT_QPA_PLATFORM=offscreen");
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
    // 900 is the probe's kLeave: the first program, as DEFAULT, logs in again as OTHER, and the
    // second one closes itself.
    practice.write("DATA/automate.ini", "[AUTO]\nName = WORK\nCommand = 900\n");
    // $PPID is the program that runs the command. Appending collects the command lines and
    // environments of both runs in seen.txt.
    practice.writeUserFile("xtm.ini",
                           "[START]\nFunc = SYSTEM\nFile = cat /proc/$PPID/cmdline /proc/$PPID/environ >> seen.txt\n");
    copyProfile("OTHER");

    expectEnd(start({"@Анна Л", "&top-secret"}), ExitCode::Ok, "");
    const std::string seen = platform::readFile(practice.storedPath("seen.txt")).value();
    EXPECT_THAT(seen, HasSubstr("@Анна Л"));
    // The length is given because the text begins with a zero byte: 1 + 5 + 1 = 7. In /proc the
    // arguments are separated by zero bytes, so this finds OTHER as a whole argument.
    EXPECT_THAT(seen, HasSubstr(std::string("\0OTHER\0", 7)));
    // The first run was itself started with the password, so its command line must no longer show
    // it when START runs.
    EXPECT_THAT(seen, testing::Not(HasSubstr("top-secret")));
}

TEST_F(Program, UnattendedJobsTestTheirRightsAndTheirFiles)
{
    const Credentials nobody = practice.addPerson({"nobody", ""}, Right::None);
    const Credentials clerk = practice.addPerson({"clerk", ""}, Right::View | Right::Print);
    const std::string missing = practice.storedPath("none.txt");
    // The file is missing in each case, so Forbidden shows that the right is tested before the
    // file. Type 444 ends with Ok before the file matters.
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
    for (const auto& [person, job, expected] : cases)
        EXPECT_EQ(runJob(person, job), expected) << person.name << static_cast<int>(job.mode);
}

TEST_F(Program, AStartRemovesWhatACrashLeftBesideTheQueues)
{
    const std::string user = "DATA/USERS/DEFAULT/";
    const auto put = [&](const std::string& name) {
        practice.write(name, "x");
        // Set back by two hours, so that the files look like leftovers and not like work in
        // progress.
        std::filesystem::last_write_time(practice.path(name),
                                         std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
    };
    {
        // A scope of its own, so that this login has ended before the job below makes its own.
        const test::LoggedIn person(practice);
        put(user + "SEND/c00001.req");
        ASSERT_TRUE(
            account::appendTask(account::getSendPath() + "c00001.req", 16, "order", account::QueueBase::Outgoing));
    }
    // A save stopped before its row, a signature's scratch file, drafts, and what an archive of the bank unpacked.
    for (const char* name :
         {"SEND/c00002.req", "SEND/12345678.tmp", "SEND/.~draft-7", ".~draft-8", "RECEIVE/c00012.req"})
        put(user + name);
    put("DATA/.~draft-9");

    // A type that is not printed gives a run that starts up, cleans and ends with Ok.
    EXPECT_EQ(runJob(test::Practice::administrator(), {StartMode::PrintView, 444, practice.storedPath("none.txt")}),
              ExitCode::Ok);
    for (const char* gone : {"SEND/c00002.req", "SEND/12345678.tmp", "SEND/.~draft-7", ".~draft-8"})
        EXPECT_FALSE(std::filesystem::exists(practice.path(user + gone))) << gone;
    EXPECT_FALSE(std::filesystem::exists(practice.path("DATA/.~draft-9")));
    // Kept because it has a row in the queue; c00002.req had none.
    EXPECT_TRUE(std::filesystem::exists(practice.path(user + "SEND/c00001.req")));
    // Files in RECEIVE stay even without a row.
    EXPECT_TRUE(std::filesystem::exists(practice.path(user + "RECEIVE/c00012.req")));
}

TEST_F(Program, ListedDocumentsOpenReadOnlyWithoutTheRightToEditAndNewOnesNeedTheRightToCreate)
{
    // Sends type 40 to the probe, whose _showTask writes one line per document and opens no form.
    practice.writeUserFile("qtype.dat", "[QTYPE]\nTYPE = 40\nDLL = probedesk.dll\n");
    practice.write("list.txt", "[DOC]\nType = 40\nFile = one\n[DOC]\nType = 40\nFile = two\n");
    const StartJob job{StartMode::OpenViews, 1, practice.storedPath("list.txt")};

    EXPECT_EQ(runJob(practice.addPerson({"reader", ""}, Right::View), job), ExitCode::Ok);
    EXPECT_THAT(trace(), ElementsAre("view 40 one", "view 40 two"));
    EXPECT_EQ(runJob(practice.addPerson({"writer", ""}, Right::View | Right::Edit), job), ExitCode::Ok);
    EXPECT_THAT(trace(), ElementsAre("edit 40 one", "edit 40 two"));

    // A record without a file makes a new document, as "Создать" does on the preparation screen.
    practice.write("list.txt", "[DOC]\nType = 40\nFile = one\n[DOC]\nType = 40\nFile =\n");
    // The right to create is tested at the record that needs it, so the first document has already
    // been opened.
    EXPECT_EQ(runJob({"writer", ""}, job), ExitCode::Forbidden);
    EXPECT_THAT(trace(), ElementsAre("edit 40 one"));
    EXPECT_EQ(runJob(practice.addPerson({"author", ""}, Right::View | Right::Edit | Right::Create), job), ExitCode::Ok);
    EXPECT_THAT(trace(), ElementsAre("edit 40 one",
                                     "edit 40 " + practice.storedPath() + "DATA\\USERS\\DEFAULT\\SEND\\" + " queued"));
}

TEST_F(Program, PrintsOneDocumentOrAListAsOneJob)
{
    practice.writeUserFile("qtype.dat", "[QTYPE]\nTYPE = 40\nPRINT = sheet.prn\n");
    practice.write("DATA/sheet.zvz", "zovuzovo \"Лист\"\ntl 10 c \"Справка\"\n");
    writeScript("DATA/sheet.prn", R"(#use_dll "wxflib5.zbl"
        int main(pointer task, pointer settings, string& error, string output)
        {
            generateForm("DATA/sheet.zvz", 0, "");
            return 2;
        })");
    practice.write("one.req", "[SHEET]\nN = 1\n");
    const std::string listed = "\nFile = " + practice.path("one.req") + '\n';
    // Three records, but the middle one has a type that is not printed, so two sheets are
    // expected.
    practice.write("list.txt",
                   "[DOC]\nType = 40" + listed + "[DOC]\nType = 444" + listed + "[DOC]\nType = 40" + listed);

    const printing::PdfCapture paper(practice.path("out.pdf"));
    const Credentials person = test::Practice::administrator();
    EXPECT_EQ(runJob(person, {StartMode::PrintView, 40, practice.storedPath("one.req")}), ExitCode::Ok);
    EXPECT_THAT(test::pdfTexts(paper.file()), ElementsAre(HasSubstr("Справка")));
    EXPECT_EQ(runJob(person, {StartMode::PrintBatch, 1, practice.storedPath("list.txt")}), ExitCode::Ok);
    // The file holds the latest job alone: two texts and not three.
    EXPECT_THAT(test::pdfTexts(paper.file()), ElementsAre(HasSubstr("Справка"), HasSubstr("Справка")));
    // One for the single document and one for the whole list.
    EXPECT_EQ(paper.jobs(), 2);

    ASSERT_TRUE(platform::removeFile(practice.storedPath("DATA/sheet.prn")));
    EXPECT_EQ(runJob(person, {StartMode::PrintView, 40, practice.storedPath("one.req")}), ExitCode::Failed);
}

TEST_F(Program, TheUserChoosesAFolderWhenTheInstallationAsksForIt)
{
    practice.write("DATA/common.ini", "[Start]\nSelectUser = 1\n");
    // Closes the window by itself once ALPHA is logged in. As DEFAULT the same command would ask
    // for another login, and restart would not be false.
    practice.write("DATA/automate.ini", "[AUTO]\nName = WORK\nCommand = 900\n");
    copyProfile("ALPHA");

    // Escape in the choice of users ends the start before any main window.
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
