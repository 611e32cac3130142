/*
 * Runs shell commands by way of the menu file, the exported services and direct runCommand calls.
 * The tests prepare files in the practice installation, then open a running shell or a login on
 * it, and the menu file has to be written before the shell starts. Outcomes are read from the
 * probe's trace, the scripted boxes, the files a command leaves behind or the returned value.
 */
#include "contracts/shell_services.h"
#include "platform/os/file_system.h"
#include "platform/ui/desktop.h"
#include "shell/commands/command_runner.h"
#include "shell/tests/fixture.h"

#include <QMenuBar>

namespace shell {
namespace {

using testing::ElementsAre;
using Commands = ShellTest;

TEST_F(Commands, TheMenuFileBuildsTheMenuBar)
{
    // Lost comes before the first Menu line, so it belongs to no menu and is dropped. Line = 1
    // puts a separator after its item, which makes four entries: Платеж, the separator, ~&Note and
    // Off. A disabled item or menu stays in place, greyed.
    practice.writeUserFile("xtm.ini",
                           "[XTM]\nName = Lost\n"
                           "[XTM]\nMenu = Работа\n"
                           "[XTM]\nName = Платеж\nFunc = CMD\nParam = 163,16\nLine = 1\n"
                           "[XTM]\nName = ~&Note\nFile = PROBEDESK.DLL\nFunc = _NOTE\nParam = p\nUserMenu = m\n"
                           "[XTM]\nName = Off\nDisabled = 1\n"
                           "[XTM]\nMenu = Closed\nDisabled = 1\n");
    test::RunningShell shell(practice);
    const QList<QAction*> menus = shell.window().menuBar()->actions();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_FALSE(menus[1]->isEnabled());
    const QList<QAction*> items = menus[0]->menu()->actions();
    ASSERT_EQ(items.size(), 4);
    EXPECT_TRUE(items[1]->isSeparator());
    EXPECT_FALSE(items[3]->isEnabled());

    // Empties the trace, so that the comparison below sees the two menu items and nothing from the
    // start.
    trace();
    shell.runMenuItem("Платеж");
    shell.runMenuItem("~&Note");
    EXPECT_THAT(trace(), ElementsAre("WORK got 163 '16'", "Note(p)"));
    EXPECT_EQ(service(contracts::kGetUserMenu)(), "m");
}

TEST_F(Commands, ReportWhatCannotBeFound)
{
    const test::LoggedIn session(practice);
    // The script is named as the system stores it, and shown as this system writes paths.
    script.answer("_NOTHING").answer(QString::fromStdString("Невозможно загрузить " + practice.path("DATA/none.qlx")));
    // The two scripted boxes belong to the unknown name and the missing script. The unknown CMD
    // number gives false with no box scripted for it, and a file without a function gives true
    // even though none.dll is not there.
    EXPECT_EQ(service(contracts::kCallXTM)({}, "@MAIN", "_NOTHING", {}, {}), 0);
    EXPECT_FALSE(runCommand({.file = "DATA\\none.qlx", .function = "QOL"}));
    EXPECT_FALSE(runCommand({.function = "CMD", .parameter = "164"}));
    EXPECT_TRUE(runCommand({.file = "none.dll"}));
}

TEST_F(Commands, AScriptGetsTheCaptionAndTheParameter)
{
    writeScript("DATA/note.qlx", "#use_dll \"probedesk.zbl\"\n"
                                 "int main(string caption, string parameter) { note(caption, parameter); return 1; }");
    const test::LoggedIn session(practice);
    // The caption loses its ampersand on the way to the script. The result is false although main
    // returns 1, so the trace is what proves that the script ran.
    EXPECT_FALSE(runCommand({"&Script", "data\\note.qlx", "QOL", "p"}));
    EXPECT_THAT(trace(), ElementsAre("Script(p)"));
}

TEST_F(Commands, RunCommandLinesAndProgramsInTheInstallationFolder)
{
    const test::LoggedIn session(practice);
    runCommand({.file = "echo done > system.txt", .function = "SYSTEM"});
    EXPECT_EQ(platform::readFile(practice.storedPath("system.txt")), "done\n");

    // SYSTEM has finished when runCommand returns, so its file is read at once; EXECUTE is not
    // waited for, hence the polling. The quotes keep the parameter one argument, and the semicolon
    // in it starts no second command.
    runCommand({.file = "touch", .function = "EXECUTE", .parameter = "\"two; words\""});
    EXPECT_TRUE(test::waitUntil([&] { return platform::exists(practice.storedPath("two; words")); }));
}

TEST_F(Commands, HandDocumentsToTheDesktop)
{
    const test::LoggedIn session(practice);
    std::vector<std::pair<std::string, ui::DesktopVerb>> opened;
    const ui::DesktopOverride desktop([&](const QString& target, ui::DesktopVerb verb) {
        opened.emplace_back(target.toStdString(), verb);
        return true;
    });
    // The name is matched to the disk without regard to case, so data\COMMON.INI arrives as
    // DATA/common.ini. The part after the colon in the function picks the verb, and a web address
    // passes through unchanged.
    runCommand({.file = "data\\COMMON.INI", .function = "EXECUTE"});
    runCommand({.file = "data\\COMMON.INI", .function = "EXECUTE:print"});
    runCommand({.file = "https://bank.example/", .function = "EXECUTE"});

    const std::string file = practice.path("DATA/common.ini");
    EXPECT_THAT(opened, ElementsAre(std::pair(file, ui::DesktopVerb::Open), std::pair(file, ui::DesktopVerb::Print),
                                    std::pair("https://bank.example/", ui::DesktopVerb::Open)));
}

}  // namespace
}  // namespace shell
