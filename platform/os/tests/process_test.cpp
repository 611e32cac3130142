/*
 * Runs real programs to check that arguments arrive as given, that output and exit code come back,
 * and that a started program inherits no open files.
 */
#include "platform/os/process.h"

#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "tests/support/folders.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

namespace platform {
namespace {

TEST(Process, ArgumentsReachTheProgramUntouched)
{
    // There is no shell in between, so "$(id); *" stays text. `printf` repeats its format for each
    // argument, which puts every one in its own brackets.
    const auto result = runProcess({"printf.exe", {"[%s]", "a b", "$(id); *", "Счёт"}});
    ASSERT_TRUE(result);
    EXPECT_EQ(result->output, "[a b][$(id); *][Счёт]");
    EXPECT_EQ(result->exitCode, 0);
}

TEST(Process, ReportsOutputAndHowItEnded)
{
    const test::TempFolder folder;
    folder.write("Work/счёт", "out ");
    Command command = shellCommand("cat счёт; printf error >&2; exit 3"_dos);
    command.workFolder = folder.path("WORK\\");

    const auto result = runProcess(command);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->output, "out error");
    EXPECT_EQ(result->exitCode, 3);
    // A program ended by a signal reports 128 plus its number: 128 + 9 = 137.
    EXPECT_EQ(runProcess(shellCommand("kill -9 $$"))->exitCode, 137);

    EXPECT_FALSE(runProcess({"no-such-program"}));
    EXPECT_FALSE(startProcess({folder.path("none.exe")}));
    EXPECT_EQ(lastError(), FileError::NotFound);
}

TEST(Process, AStartedProgramKeepsNoneOfOurFiles)
{
    const test::TempFolder folder;
    const std::string path = folder.write("held", "");
    const std::string pipe = folder.path("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

    auto held = File::open(path);
    ASSERT_TRUE(startProcess({"cat", {pipe}}));
    // Opening a FIFO for writing blocks until `cat` has opened it for reading, so the program is
    // surely running here, and it goes on until this end closes.
    const std::ofstream keepsItRunning(pipe);
    held.reset();
    // An inherited descriptor would still hold the file after our own was closed.
    EXPECT_FALSE(isHeldOpen(path));
}

}  // namespace
}  // namespace platform
