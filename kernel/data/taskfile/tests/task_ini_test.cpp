/*
 * Checks when TaskINI writes its file and that a save which fails or is cut short leaves the old
 * text whole. The tests share a helper that makes a change too long for the limits they set.
 */
#include "kernel/data/taskfile/task_ini.h"

#include "platform/os/file_system.h"
#include "tests/support/folders.h"
#include "tests/support/full_disk.h"
#include "tests/support/second_process.h"

#include <gtest/gtest.h>

namespace core {
namespace {

constexpr std::string_view kOld = "[A]\r\nX = 1\r\n\r\n";

class Settings : public testing::Test {
protected:
    static bool saveLongerValue(TaskINI& task)
    {
        task.setRec("A").add("X", std::string(100, '2'));
        task.setModified();
        const bool saved = task.save();
        // Destroying a marked object saves it, so the mark is cleared to keep a failed save from
        // being repeated later.
        task.setModified(false);
        return saved;
    }

    const test::TempFolder folder;
    const std::string path = folder.write("zbr.ini", kOld);
};

TEST_F(Settings, AreWrittenOnlyWhenMarkedModified)
{
    {
        TaskINI task(folder.path("new.ini"));
        task.setRec("A").add("X", 1);
        EXPECT_FALSE(task.open());
        // Saving an unmarked object succeeds without creating the file.
        EXPECT_TRUE(task.save());
        EXPECT_FALSE(folder.exists("new.ini"));

        task.setModified();
        EXPECT_TRUE(task.close());
        // The mark outlasts close, so this value reaches the file when the object is destroyed.
        task.getRec("A")->add("X", 2);
    }
    EXPECT_EQ(folder.read("new.ini"), "[A]\r\nNUM=00000001\r\n[00000001]\r\nX = 2\r\n\r\n");

    TaskINI nameless;
    EXPECT_FALSE(saveLongerValue(nameless));
}

TEST_F(Settings, SurviveAFullDisk)
{
    TaskINI task(path);
    ASSERT_TRUE(task.open());
    const bool saved = (test::FullDisk(50), saveLongerValue(task));
    EXPECT_FALSE(saved);
    EXPECT_EQ(folder.read("zbr.ini"), kOld);
}

TEST_F(Settings, SurviveAProcessThatDiesWhileSaving)
{
    test::SecondProcess other([&](test::Peer&) {
        TaskINI task(path);
        test::dieOnWriteBeyond(50);
        saveLongerValue(task);
        return true;
    });
    EXPECT_FALSE(other.finish());
    EXPECT_EQ(folder.read("zbr.ini"), kOld);
    // No half-written file may remain beside the old one.
    EXPECT_EQ(platform::listFolder(folder.path(), "*.*").size(), 1U);
}

TEST_F(Settings, ThatCouldNotBeReadAreNotOverwritten)
{
    TaskINI task(path);
    auto held = platform::File::open(path, {.deny = platform::Deny::All});
    EXPECT_FALSE(task.open());
    held.reset();

    // The file is free again, but after a failed open saving stays refused until an open succeeds.
    EXPECT_FALSE(saveLongerValue(task));
    EXPECT_EQ(folder.read("zbr.ini"), kOld);
    EXPECT_TRUE(task.open() && saveLongerValue(task));
}

}  // namespace
}  // namespace core
