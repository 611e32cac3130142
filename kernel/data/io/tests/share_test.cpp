/*
 * Checks share modes, locks and the names drawn from a folder's counter, by looking at the
 * counter's bytes and at the files beside it. The fixture's folder starts out empty, so the first
 * number drawn is 1. Drawing holds the counter until it is unlocked, and the tests depend on that
 * order: draw, create the file, unlock.
 */
#include "kernel/data/io/share.h"

#include "kernel/data/io/paths.h"
#include "kernel/data/io/unique_name.h"
#include "platform/os/file_system.h"
#include "tests/support/folders.h"
#include "tests/support/second_process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace core {
namespace {

using namespace std::string_literals;
using platform::Access;

class Sharing : public testing::Test {
protected:
    // The share mode outlives a test, so it is switched off here even when a check has failed.
    ~Sharing() override { setShareMode(false); }

    std::string draw(bool keep)
    {
        // No file is made, so a name drawn with `keep` false can be drawn again.
        const std::string name = getFileName(makeAName(folder.path()).value());
        unlockAName(keep);
        return name;
    }

    const test::TempFolder folder;
};

TEST_F(Sharing, OnlyTheShareModeDeniesAndLocks)
{
    const std::string path = folder.write("base", "");
    for (const bool on : {false, true}) {
        setShareMode(on);
        auto first = openShare(path, Access::ReadWrite, ShareType::Shared);
        auto second = openShare(path, Access::ReadWrite, ShareType::Shared);
        // A refused open must coincide with the mode: with it on, the two shared handles keep an
        // exclusive one out; with it off, nothing does.
        EXPECT_EQ(!openShare(path, Access::Read, ShareType::Exclusive), on);
        EXPECT_TRUE(lockShare(*first, 5, 1, 0));
        // The second handle conflicts with the first one's lock until that is released below.
        EXPECT_EQ(!lockShare(*second, 5, 1, 1), on);
        EXPECT_TRUE(unlockShare(*first, 5, 1));
        EXPECT_TRUE(lockShare(*second, 5, 1, 0));
    }
}

TEST_F(Sharing, RequestNamesFollowTheCounter)
{
    EXPECT_EQ(draw(true), "c00001.req");
    EXPECT_EQ(folder.read("counter.dat"), "\1\0\0\0"s);

    // The name is taken in capitals, so 2 is passed over. Giving up 3 leaves the stored 1 as it
    // was.
    folder.write("C00002.REQ", "");
    EXPECT_EQ(draw(false), "c00003.req");
    EXPECT_EQ(folder.read("counter.dat"), "\1\0\0\0"s);

    // Low byte first, these four bytes are 99,999; the next number is 100,000 modulo 100,000,
    // which is 0.
    folder.write("counter.dat", "\x9F\x86\x01\0"s);
    EXPECT_EQ(draw(true), "c00000.req");
    // A counter shorter than four bytes counts as 0.
    folder.write("counter.dat", "\x50\x50");
    EXPECT_EQ(draw(true), "c00001.req");

    EXPECT_FALSE(makeAName(folder.path("missing")));
}

TEST_F(Sharing, ACountedFileKeepsItsNumberOnlyOnceWritten)
{
    const auto fail = [](const std::string&) { return false; };
    const auto create = [](const std::string& path) { return platform::writeNewFile(path, "x"); };

    // The failed write leaves behind an empty counter file and no number, so the next call draws 1
    // again.
    EXPECT_FALSE(makeCountedFile(folder.path(), fail));
    EXPECT_EQ(folder.read("counter.dat"), ""s);
    EXPECT_EQ(getFileName(makeCountedFile(folder.path(), create).value()), "c00001.req");
    EXPECT_EQ(folder.read("counter.dat"), "\1\0\0\0"s);
    EXPECT_EQ(folder.read("c00001.req"), "x");
    EXPECT_FALSE(makeCountedFile(folder.path("missing"), create));
}

TEST_F(Sharing, ReservedNamesAreNeverDrawnAgain)
{
    folder.write("c00002.req", "");
    const auto reserved = reserveNames(folder.path(), 3);
    ASSERT_TRUE(reserved);
    std::vector<std::string> names;
    for (const std::string& path : *reserved)
        names.push_back(getFileName(path));
    // 2 is passed over because its file exists. The counter ends on 4, the last number handed out.
    EXPECT_EQ(names, (std::vector<std::string>{"c00001.req", "c00003.req", "c00004.req"}));
    // No file of them is there yet, and still the counter passes over them.
    EXPECT_EQ(folder.read("counter.dat"), "\4\0\0\0"s);
    EXPECT_EQ(draw(true), "c00005.req");
    EXPECT_FALSE(reserveNames(folder.path("missing"), 1));
}

TEST_F(Sharing, TwoProcessesNeverDrawOneName)
{
    setShareMode(true);
    const auto drawMany = [&] {
        for (int drawn = 0; drawn < 500;) {
            const auto path = makeAName(folder.path());
            if (!path && platform::lastError() == platform::FileError::Busy)
                continue;  // A loaded machine can outlast the retries.
            // Create::New refuses a file that exists, so a name drawn twice fails here. The file
            // is made before the counter is released, or the other process could draw the same
            // name.
            if (!path || !platform::File::open(*path, {.access = Access::ReadWrite, .create = platform::Create::New}))
                return false;
            unlockAName(true);
            ++drawn;
        }
        return true;
    };
    // Both processes draw 500 names. If none is lost or doubled, the numbers 1 to 1,000 are used
    // up and the next is 1,001.
    test::SecondProcess other([&](test::Peer&) { return drawMany(); });
    EXPECT_TRUE(drawMany());
    EXPECT_TRUE(other.finish());
    EXPECT_EQ(platform::listFolder(folder.path(), "c?????.req").size(), 1000U);
    EXPECT_EQ(draw(false), "c01001.req");
}

TEST_F(Sharing, AFolderWithEveryNameTakenGivesNone)
{
    // Links are much cheaper than files, but one file can have only so many.
    std::string file;
    // Dropping the leading 1 keeps the zeros: 100,007 gives "c00007.req". A new file every 10,000
    // numbers keeps the links to each one few.
    for (int number = 100'000; number < 200'000; ++number) {
        if (number % 10'000 == 0)
            file = folder.write(std::to_string(number), "");
        std::filesystem::create_hard_link(file, folder.path("c" + std::to_string(number).substr(1) + ".req"));
    }
    EXPECT_FALSE(makeAName(folder.path()));
}

TEST_F(Sharing, TemporaryNamesAreFree)
{
    // Calls within one second start from the same number, so each file must exist before the next
    // name is asked for.
    for (int made = 0; made < 3; ++made) {
        const std::string path = makeUnicName(folder.path());
        EXPECT_TRUE(platform::writeNewFile(path, ""));
    }
    EXPECT_EQ(platform::listFolder(folder.path(), "????????.tmp").size(), 3U);
}

}  // namespace
}  // namespace core
