/*
 * Exercises opening, locking, replacing and renaming on real files. Each test starts with its own
 * folder, in which `base.dbf` holds "old". Conflicts between processes are played with a second
 * process, and a full disk with a limit on what can be written. The reason for a failure is read
 * from `lastError` right after the call that failed, before another call can change it.
 */
#include "platform/os/atomic_file.h"
#include "platform/os/file_system.h"
#include "platform/os/random.h"
#include "tests/support/folders.h"
#include "tests/support/full_disk.h"
#include "tests/support/second_process.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace platform {
namespace {

namespace fs = std::filesystem;

// With no patience a conflict is reported at once; the counting test below waits up to a minute
// instead.
constexpr OpenOptions kShared{.access = Access::ReadWrite, .patience = {}};
constexpr OpenOptions kExclusive{.access = Access::ReadWrite, .deny = Deny::All, .patience = {}};

class Files : public testing::Test {
protected:
    // Counts what lies directly in the folder, so a temporary file left behind shows as one entry
    // too many.
    std::ptrdiff_t entries() const { return std::distance(fs::directory_iterator(folder.path()), {}); }

    // Must stay above `path`, whose initializer writes into this folder; members are built in the
    // order of declaration.
    const test::TempFolder folder;
    const std::string path = folder.write("base.dbf", "old");
};

TEST_F(Files, FailuresAreToldApart)
{
    EXPECT_FALSE(File::open(folder.path("missing")));
    EXPECT_EQ(lastError(), FileError::NotFound);
    // The name differs from `base.dbf` only in case and still counts as taken.
    EXPECT_FALSE(File::open(folder.path("BASE.DBF"), {.access = Access::ReadWrite, .create = Create::New}));
    EXPECT_EQ(lastError(), FileError::Exists);
    EXPECT_FALSE(writeNewFile(path, "new"));
    EXPECT_EQ(lastError(), FileError::Exists);
    // Opened without asking for write access, so the write is refused. The temporary `File` closes
    // at the end of the statement and does not block the lines after it.
    EXPECT_FALSE(File::open(path, {.deny = Deny::All})->write("new"));
    EXPECT_EQ(lastError(), FileError::Denied);
    EXPECT_FALSE(File::open(folder.path()));
    EXPECT_EQ(folder.read("base.dbf"), "old");
}

TEST_F(Files, DenyModesHoldBothWays)
{
    auto reader = File::open(path);
    EXPECT_TRUE(File::open(path, kShared));
    EXPECT_FALSE(File::open(path, kExclusive));
    EXPECT_EQ(lastError(), FileError::Busy);

    // The reader must go first, or it would count as a holder and the exclusive open would fail.
    reader.reset();
    EXPECT_FALSE(isHeldOpen(path));
    const auto owner = File::open(path, {.deny = Deny::All});
    EXPECT_TRUE(isHeldOpen(path));
    // The refused `create` must not have emptied the file, which the owner then reads in full.
    EXPECT_FALSE(File::create(path));
    EXPECT_EQ(owner->readAll(), "old");
}

TEST_F(Files, AFileThatAnotherProcessHoldsStaysWhereItIs)
{
    const std::string packed = folder.write("packed", "new");
    test::SecondProcess other([&](test::Peer& test) {
        const auto file = File::open(path);
        test.signal();
        test.await();
        return file.has_value();
    });
    // Waits until the child has opened the file; without this the calls below could run before
    // there is a holder.
    other.await();

    EXPECT_FALSE(removeFile(path));
    EXPECT_EQ(lastError(), FileError::Busy);
    EXPECT_FALSE(renameFile(path, folder.path("moved")));
    EXPECT_FALSE(renameFile(packed, path));
    EXPECT_FALSE(writeFile(path, "new"));
    // A shared open beside the child's is allowed, but replacing the file through it is not while
    // the child holds it.
    auto base = File::open(path, kShared);
    EXPECT_FALSE(base->replaceWith(packed));
    EXPECT_EQ(folder.read("base.dbf"), "old");

    ASSERT_TRUE(other.finish());
    // The same handle succeeds once the child has ended, so the earlier refusal did not spoil it.
    EXPECT_TRUE(base->replaceWith(packed));
    EXPECT_EQ(readFile(path), "new");
    // `packed` took the place of `base.dbf`, so of two entries one is left.
    EXPECT_EQ(entries(), 1);
}

TEST_F(Files, AByteLockOutlivesOtherDescriptorsOfTheFile)
{
    auto holder = File::open(path, kShared);
    // The byte lies far beyond the three bytes of the file: a lock needs no data under it.
    ASSERT_TRUE(holder->tryLock(1'000'005, 1));
    // Opens and closes the file once more. Classic POSIX record locks belong to the process and
    // vanish when it closes any descriptor of the file; this lock must not.
    EXPECT_TRUE(readFile(path));

    test::SecondProcess other([&](test::Peer&) {
        auto file = File::open(path, kShared);
        // The locked byte is busy for the other process, while its neighbour is free.
        return !file->tryLock(1'000'005, 1) && lastError() == FileError::Busy && file->tryLock(1'000'006, 1);
    });
    EXPECT_TRUE(other.finish());

    auto first = File::open(path);
    auto second = File::open(path);
    EXPECT_FALSE(first->tryLock(1'000'005, 1));
    holder->unlock(1'000'005, 1);
    EXPECT_TRUE(first->tryLock(1'000'005, 1));
    EXPECT_FALSE(second->tryLock(1'000'005, 1)) << "readers exclude each other too";
}

TEST_F(Files, AnExclusiveOpenNeverGetsAReplacedFile)
{
    // Each turn reads a number and renames the next over it, so a turn taken on a stale file loses a count.
    const auto count = [&](std::string_view name) {
        for (int turn = 0; turn < 200; ++turn) {
            auto file =
                File::open(path, {.access = Access::ReadWrite, .deny = Deny::All, .patience = std::chrono::minutes(1)});
            // Each process writes its next number under a name of its own, so the two never
            // overwrite each other's new file before it is moved into place.
            if (!file || !file->replaceWith(folder.write(name, std::to_string(std::stoi(*file->readAll()) + 1))))
                return false;
        }
        return true;
    };
    folder.write("base.dbf", "0");
    test::SecondProcess other([&](test::Peer&) { return count("theirs"); });
    EXPECT_TRUE(count("ours"));
    EXPECT_TRUE(other.finish());
    // Two processes with 200 turns each: 400 if no turn was lost.
    EXPECT_EQ(folder.read("base.dbf"), "400");
}

TEST_F(Files, AFailedOrAbandonedReplacementLeavesNoTrace)
{
    const std::string source = folder.write("source", randomBytes(300'000));
    // The temporary is destroyed at the end of the statement without having been put in place, so
    // "abandoned" must never reach `base.dbf`.
    AtomicFile::create(path)->write("abandoned");
    // The comma keeps the `FullDisk` temporary alive until `copyFile` has returned, and the limit
    // ends with the statement. It is one byte short of the 300,000 of the source, so the copy
    // fails at the very end.
    const bool copied = (test::FullDisk(299'999), copyFile(source, path));

    EXPECT_FALSE(copied);
    EXPECT_EQ(lastError(), FileError::NoSpace);
    EXPECT_EQ(folder.read("base.dbf"), "old");
    // Only `source` and `base.dbf`: neither attempt left a temporary file.
    EXPECT_EQ(entries(), 2);

    EXPECT_TRUE(copyFile(source, path));
    EXPECT_EQ(folder.read("base.dbf"), folder.read("source"));
}

TEST_F(Files, ReplacementKeepsNamePermissionsAndLinks)
{
    fs::permissions(path, fs::perms{0660});
    fs::create_symlink(path, folder.path("link"));
    // Goes through the link, and by a name in other case: the target gets the new text and keeps
    // its mode 0660.
    ASSERT_TRUE(writeFile(folder.path("LINK"), "new"));
    EXPECT_EQ(folder.read("base.dbf"), "new");
    EXPECT_EQ(fs::status(path).permissions(), fs::perms{0660});

    ASSERT_TRUE(writeFile(path, "secret", Privacy::OwnerOnly));
    EXPECT_EQ(fs::status(path).permissions(), fs::perms{0600});
    const std::string ring = folder.write("ring", "former");
    // An existing file is emptied and its permissions are narrowed as well, not only those of a
    // new one.
    EXPECT_EQ(File::create(ring, Privacy::OwnerOnly)->size(), 0);
    EXPECT_EQ(fs::status(ring).permissions(), fs::perms{0600});
}

TEST_F(Files, RenameOverwritesOnlyWhenAllowed)
{
    const std::string other = folder.write("other", "other");
    EXPECT_FALSE(renameFile(other, path, Overwrite::No));
    EXPECT_EQ(lastError(), FileError::Exists);
    // The target exists only as the file itself in other letters, so this is no conflict.
    EXPECT_TRUE(renameFile(path, folder.path("BASE.DBF")));
    EXPECT_EQ(folder.read("base.dbf"), "old");
    EXPECT_TRUE(renameFile(other, folder.path("BASE.DBF")));
    EXPECT_TRUE(appendToFile(path, "+"));
    EXPECT_EQ(folder.read("base.dbf"), "other+");
    EXPECT_TRUE(removeFile(path));
    EXPECT_EQ(entries(), 0);
}

}  // namespace
}  // namespace platform
