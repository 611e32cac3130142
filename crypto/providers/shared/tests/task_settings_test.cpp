/*
 * Checks the task settings helpers against a real user folder: copying and clearing sections,
 * creating and saving a record, and writing to a full disk. Each test starts from its own fixture,
 * so what one saves is not relied on by another.
 */
#include "crypto/providers/shared/task_settings.h"

#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "tests/support/full_disk.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

namespace providers {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class TaskSettings : public testing::Test, protected test::UserFolder {};

test::Texts namesIn(const core::SimpleSection& section)
{
    test::Texts names;
    for (const core::SimpleRecord& record : section)
        names.push_back(record.asString("N"));
    return names;
}

TEST_F(TaskSettings, CopiesSections)
{
    core::SimpleSection from;
    core::SimpleSection to;
    from.add({{"N", "a"}});
    from.add({{"N", "b"}});
    to.add({{"N", "old"}});

    copySection(&from, &to, {.keep = true});
    EXPECT_THAT(namesIn(to), ElementsAre("old", "a", "b"));
    // Without keep the old records are dropped first, so "old" is gone and "a" and "b" are not
    // doubled.
    copySection(&from, &to, {.addEmpty = true});
    EXPECT_THAT(namesIn(to), ElementsAre("a", "b"));
    clearSection(from);
    copySection(&from, &to, {.addEmpty = true});
    // An empty source with addEmpty still leaves one record, whose text is empty.
    EXPECT_THAT(namesIn(to), ElementsAre(""));
}

TEST_F(TaskSettings, CreatesAndSavesARecord)
{
    ASSERT_TRUE(getSection("New")->empty());
    const TaskRecord created = getTaskRec("New");
    EXPECT_FALSE(created.existed);
    EXPECT_TRUE(getTaskRec("New").existed);

    created.record->add("Key", "kept");
    EXPECT_TRUE(saveTask());
    EXPECT_THAT(readText(kUser + "zbr.ini"), HasSubstr("kept"));

    // With the user closed there is nothing to save to and no record to hand out; the whole
    // sequence shows one error box.
    account::closeUser();
    EXPECT_FALSE(saveTask());
    EXPECT_EQ(getTaskRec("New").record, nullptr);
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка чтения настроек"));
}

TEST_F(TaskSettings, FailedWritesAreFailures)
{
    const std::string source = folder.write("source", std::string(2048, 'x'));
    bool copied = false;
    bool saved = false;
    {
        const test::FullDisk full(20);
        copied = addSendNumber(source, folder.path("copy"));
        saved = saveTask();
    }
    EXPECT_FALSE(copied || saved || folder.exists("copy"));

    // The same call works once the disk has room again, and the number is still 1, so the failed
    // attempt used none up.
    ASSERT_TRUE(addSendNumber(source, folder.path("copy")));
    EXPECT_EQ(folder.read("copy"), "SendNumber=1\r\n" + folder.read("source"));
}

}  // namespace
}  // namespace providers
