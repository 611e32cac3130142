/*
 * Runs one record file at a time through its calls and compares the statuses, records and key
 * buffers that come back. The fixture builds a file with two keys and four records before each of
 * its tests, so the expected values below follow from those four. Tests then read, change or
 * reopen that file, at times through a second position block or through SQLite directly. The tests
 * at the end use no fixture: they pass bad paths and bad creation blocks and check the status for
 * each.
 */
#include "platform/records/tests/record_files.h"
#include "tests/support/folders.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

namespace records::test {
namespace {

/// Records of 16 bytes: a name of 8 bytes (key 0, duplicates), a signed amount of 4 (key 1, unique), 4 free bytes.
std::string account(std::string_view name, std::int32_t amount, std::string_view rest = "....")
{
    // The name may have at most 8 bytes, since the resize cuts a longer one. With the default rest
    // the record has 8 + 4 + 4 = 16 bytes, the length the files here are created with.
    std::string record(name);
    record.resize(8, ' ');
    return record + littleEndian(amount, 4) + std::string(rest);
}

// Searches backwards from byte 7, so that the bytes of the amount cannot count as part of the
// name: "bravo   " has its last letter at 4 and gives 5 bytes. For a blank name the search gives
// npos, and npos + 1 wraps to 0, an empty name.
std::string nameOf(const std::string& record)
{
    return record.substr(0, record.find_last_not_of(' ', 7) + 1);
}

// Puts bytes 8 to 11 together, the lowest first: 300 is stored as 2C 01 00 00, and 44 + 1 * 256 is
// 300 again. Without the casts to unsigned char, a byte from 80 up could be extended with its sign
// and overwrite the higher bytes.
std::int32_t amountOf(const std::string& record)
{
    return static_cast<std::int32_t>(
        static_cast<unsigned char>(record[8]) | static_cast<unsigned char>(record[9]) << 8 |
        static_cast<unsigned char>(record[10]) << 16 | static_cast<unsigned char>(record[11]) << 24);
}

// The members depend on their order: the path is made from the folder and the file from the path,
// and destruction runs the other way, the file before its folder.
class Records : public testing::Test {
protected:
    void SetUp() override
    {
        // Key positions count from 1, so the amount at byte 8 has position 9. Its flags stay at
        // the default, which allows changes but no duplicates.
        ASSERT_EQ(file.create(creationBlock(
                      16, {{.position = 1, .length = 8, .flags = key_flag::kDuplicates | key_flag::kModifiable},
                           {.position = 9, .length = 4, .type = key_type::kInteger}})),
                  status::kOk);
        ASSERT_EQ(file.open(), status::kOk);
        // The order and the values are chosen to tell the keys apart. "bravo" goes in with 5
        // before 1, so that equal names in the order of insertion differ from the order of
        // amounts. -3 and 300 would be misplaced if the integers were compared as plain bytes.
        for (const auto& [name, amount] :
             std::vector<std::pair<std::string, int>>{{"bravo", 5}, {"alpha", -3}, {"bravo", 1}, {"charlie", 300}})
            ASSERT_EQ(file.insert(account(name, amount)), status::kOk);
    }

    // Gives each record as "name:amount" in the order of the given key, so that a whole walk can
    // be compared at once.
    std::vector<std::string> names(int key = 0)
    {
        std::vector<std::string> found;
        for (const std::string& record : file.walk(key))
            found.push_back(nameOf(record) + ":" + std::to_string(amountOf(record)));
        return found;
    }

    const ::test::TempFolder folder;
    const std::string path = folder.path("ACCOUNTS.DAT");
    RecordFile file{path};
};

TEST_F(Records, WalkEachKeyInItsOrder)
{
    // Under key 0 the two bravos keep the order of their insertion, 5 before 1; under key 1 the
    // amount decides.
    EXPECT_EQ(names(0), (std::vector<std::string>{"alpha:-3", "bravo:5", "bravo:1", "charlie:300"}));
    EXPECT_EQ(names(1), (std::vector<std::string>{"alpha:-3", "bravo:1", "bravo:5", "charlie:300"}));

    std::vector<std::int32_t> backwards;
    // Runs until a status other than kOk, which the read before the first record must give; the
    // list below shows that it came after four records.
    for (int result = file.get(op::kGetLast, 1); result == status::kOk; result = file.get(op::kGetPrevious, 1))
        backwards.push_back(amountOf(file.record));
    EXPECT_EQ(backwards, (std::vector<std::int32_t>{300, 5, 1, -3}));
    // The beginning leaves the place on the first record.
    ASSERT_EQ(file.get(op::kGetNext, 1), status::kOk);
    EXPECT_EQ(amountOf(file.record), 1);
}

TEST_F(Records, SearchesFindTheNeighbourAndRefillTheKey)
{
    // The file holds the amounts -3, 1, 5 and 300. A sought value that is absent tells the
    // searches apart: 2 lies between 1 and 5, so greater-or-equal finds 5, while less-or-equal
    // from 4 finds 1. Where the status is not kOk, the last column is not looked at.
    const struct {
        int operation;
        std::int32_t sought;
        int status;
        std::int32_t found;
    } cases[] = {
        {op::kGetEqual, 5, status::kOk, 5},
        {op::kGetEqual, 4, status::kKeyNotFound, 0},
        {op::kGetGreater, 1, status::kOk, 5},
        {op::kGetGreaterOrEqual, 1, status::kOk, 1},
        {op::kGetGreaterOrEqual, 2, status::kOk, 5},
        {op::kGetLess, 1, status::kOk, -3},
        {op::kGetLessOrEqual, 4, status::kOk, 1},
        {op::kGetLessOrEqual, -4, status::kEndOfFile, 0},
        {op::kGetGreater, 300, status::kEndOfFile, 0},
    };
    for (const auto& [operation, sought, expected, found] : cases) {
        EXPECT_EQ(file.get(operation, 1, littleEndian(sought, 4)), expected) << operation << " " << sought;
        if (expected == status::kOk) {
            EXPECT_EQ(amountOf(file.record), found) << operation << " " << sought;
            // The search must put the found key in place of the sought one: after greater-or-equal
            // 2, the buffer holds 5.
            EXPECT_EQ(file.key.substr(0, 4), littleEndian(found, 4));
        }
    }

    // The first of equal names comes first, and the key buffer then holds the name of what was found.
    ASSERT_EQ(file.get(op::kGetEqual, 0, "bravo   "), status::kOk);
    EXPECT_EQ(amountOf(file.record), 5);
    // "b" sorts after "alpha" and before "bravo", so the search passes over the first name.
    ASSERT_EQ(file.get(op::kGetGreater, 0, "b"), status::kOk);
    EXPECT_EQ(file.key.substr(0, 8), "bravo   ");
    EXPECT_EQ(file.get(op::kGetKeyEqual, 0, "charlie "), status::kOk);
}

TEST_F(Records, NextAndPreviousGoOnAfterADelete)
{
    // This finds the first bravo, the one with 5. Once it is deleted there is no current record to
    // update, yet the place in the key remains, and next goes on to the bravo with 1.
    ASSERT_EQ(file.get(op::kGetEqual, 0, "bravo   "), status::kOk);
    ASSERT_EQ(file.remove(), status::kOk);
    EXPECT_EQ(file.update(account("bravo", 7)), status::kInvalidPositioning);
    ASSERT_EQ(file.get(op::kGetNext), status::kOk);
    EXPECT_EQ(amountOf(file.record), 1);

    // The same in the other direction: with the last bravo gone, previous leads to alpha.
    ASSERT_EQ(file.get(op::kGetEqual, 0, "bravo   "), status::kOk);
    ASSERT_EQ(file.remove(), status::kOk);
    ASSERT_EQ(file.get(op::kGetPrevious), status::kOk);
    EXPECT_EQ(nameOf(file.record), "alpha");
    EXPECT_EQ(names(), (std::vector<std::string>{"alpha:-3", "charlie:300"}));
}

TEST_F(Records, PositionsOutliveUpdatesAndDirectReadsSetThePlace)
{
    ASSERT_EQ(file.get(op::kGetEqual, 0, "alpha   "), status::kOk);
    std::uint32_t before = 0;
    ASSERT_EQ(file.position(before), status::kOk);
    // The new amount moves the record within key 1, from before 1 to between 5 and 300, but its
    // position must stay the same.
    ASSERT_EQ(file.update(account("alpha", 200)), status::kOk);
    std::uint32_t after = 0;
    ASSERT_EQ(file.position(after), status::kOk);
    EXPECT_EQ(before, after);

    // Puts the place elsewhere, and on key 0, so that what follows can come only from the direct
    // read.
    ASSERT_EQ(file.get(op::kGetFirst, 0), status::kOk);
    ASSERT_EQ(file.direct(after, 1), status::kOk);
    EXPECT_EQ(amountOf(file.record), 200);
    // The direct read named key 1, so next follows the amounts, from 200 to 300.
    ASSERT_EQ(file.get(op::kGetNext, 1), status::kOk);
    EXPECT_EQ(amountOf(file.record), 300);
    EXPECT_EQ(file.direct(after + 1000, 1), status::kInvalidRecordAddress);
}

TEST_F(Records, KeysRefuseDuplicatesAndChangesTheyForbid)
{
    // The name is new, but key 1 already has the amount 5, and one refused key refuses the whole
    // record.
    EXPECT_EQ(file.insert(account("delta", 5)), status::kDuplicateKey);
    ASSERT_EQ(file.get(op::kGetEqual, 1, littleEndian(1, 4)), status::kOk);
    // The current record is the bravo with 1; the change to 5 would meet the other bravo on key 1.
    EXPECT_EQ(file.update(account("bravo", 5)), status::kDuplicateKey);
    std::uint32_t count = 0;
    ASSERT_EQ(file.records(count), status::kOk);
    // Neither refused call has added or lost a record.
    EXPECT_EQ(count, 4U);

    RecordFile fixed(folder.path("fixed.dat"));
    ASSERT_EQ(fixed.create(creationBlock(16, {{.position = 1, .length = 8, .flags = 0}})), status::kOk);
    ASSERT_EQ(fixed.open(), status::kOk);
    ASSERT_EQ(fixed.insert(account("echo", 1)), status::kOk);
    EXPECT_EQ(fixed.update(account("foxtrot", 1)), status::kKeyNotModifiable);
    // The name is the same and the amount lies outside the key, so a key that is not modifiable
    // does not stand in the way.
    EXPECT_EQ(fixed.update(account("echo", 2)), status::kOk);
}

TEST_F(Records, AnotherPositionBlockSeesAChangeSinceItsRead)
{
    RecordFile other(path);
    ASSERT_EQ(other.open(), status::kOk);
    // Both blocks now have the same version of alpha as their current record. The update through
    // one makes the other's copy stale, and its update and delete are refused until it reads
    // again.
    ASSERT_EQ(other.get(op::kGetEqual, 0, "alpha   "), status::kOk);
    ASSERT_EQ(file.get(op::kGetEqual, 0, "alpha   "), status::kOk);
    ASSERT_EQ(file.update(account("alpha", -30)), status::kOk);
    EXPECT_EQ(other.update(account("alpha", -300)), status::kConflict);
    EXPECT_EQ(other.remove(), status::kConflict);
    ASSERT_EQ(other.get(op::kGetEqual, 0, "alpha   "), status::kOk);
    EXPECT_EQ(amountOf(other.record), -30);
}

TEST_F(Records, StatTellsTheStructureAndTheCount)
{
    // The reply needs 16 bytes for the file and 16 for each of the two key segments, 48 together.
    // The buffer offers 64, and the call cuts it down to the length used.
    std::string reply(16 * 2 + 32, '\0');
    ASSERT_EQ(file.call(op::kStat, reply, 0), status::kOk);
    ASSERT_EQ(reply.size(), 16U * 3);
    // Record length, page size and number of keys, two bytes each; the 1024 is the default of
    // creationBlock.
    EXPECT_EQ(reply.substr(0, 6), littleEndian(16, 2) + littleEndian(1024, 2) + littleEndian(2, 2));
    EXPECT_EQ(reply.substr(6, 4), littleEndian(4, 4));
    // The second segment starts at 16 + 16 = 32 and tells position 9 and length 4, as the fixture
    // gave them.
    EXPECT_EQ(reply.substr(32, 4), littleEndian(9, 2) + littleEndian(4, 2));

    // 20 bytes hold the file's part but not the segments, and the call refuses instead of filling
    // what fits.
    std::string tooShort(20, '\0');
    EXPECT_EQ(file.call(op::kStat, tooShort, 0), status::kBufferTooShort);
}

TEST_F(Records, ReadOnlyBlocksCannotWrite)
{
    RecordFile reader(path);
    ASSERT_EQ(reader.open(open_mode::kReadOnly), status::kOk);
    ASSERT_EQ(reader.get(op::kGetFirst), status::kOk);
    // Even a record written back unchanged counts as a write.
    EXPECT_EQ(reader.update(reader.record), status::kAccessDenied);
    EXPECT_EQ(reader.remove(), status::kAccessDenied);
    EXPECT_EQ(reader.insert(account("golf", 9)), status::kAccessDenied);
}

TEST_F(Records, CreateReplacesOnlyAFileThatNobodyHolds)
{
    const std::string block = creationBlock(16, {{.position = 1, .length = 8}});
    // The fixture's own block still has the file open, which is enough to keep it from being
    // replaced.
    EXPECT_EQ(file.create(block), status::kFileLocked);
    EXPECT_EQ(file.create(block, -1), status::kCreateError);
    ASSERT_EQ(file.close(), status::kOk);
    ASSERT_EQ(file.create(block), status::kOk);
    ASSERT_EQ(file.open(), status::kOk);
    // The create took the place of the old file, so the four records of the fixture are gone.
    EXPECT_TRUE(file.walk().empty());
}

TEST_F(Records, AFileThatAnotherProgramPutIntoAnotherJournalModeIsWrittenWithARollbackJournal)
{
    ASSERT_EQ(file.close(), status::kOk);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr), SQLITE_OK);
    // As the last connection closes, SQLite removes the log, but the mode stays in the header of
    // the file.
    sqlite3_close(db);
    ASSERT_EQ(folder.read("ACCOUNTS.DAT")[18], 2);  // the write-ahead log, as SQLite's header says

    ASSERT_EQ(file.open(), status::kOk);
    ASSERT_EQ(file.insert(account("delta", 7)), status::kOk);
    // The open has to change the mode back: byte 18 of the header is 1 for a rollback journal, and
    // the insert leaves no log behind.
    EXPECT_FALSE(folder.exists("ACCOUNTS.DAT-wal"));
    EXPECT_EQ(folder.read("ACCOUNTS.DAT")[18], 1);
    EXPECT_EQ(names().size(), 5U);
}

TEST_F(Records, AFileThatAnotherProgramHoldsInTheWriteAheadModeCannotBeOpenedAndKeepsItsRecords)
{
    ASSERT_EQ(file.close(), status::kOk);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // The select makes this connection a user of the log, and while it stays open the mode cannot
    // be changed by another.
    ASSERT_EQ(sqlite3_exec(db, "PRAGMA journal_mode=WAL; SELECT count(*) FROM records", nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Not a lock that passes (85), and not a missing file (12), which a table would make afresh over this one.
    EXPECT_EQ(file.open(), status::kIoError);
    sqlite3_close(db);
    ASSERT_EQ(file.open(), status::kOk);
    EXPECT_EQ(names().size(), 4U);
}

TEST(RecordFiles, OpenTellsWhatIsWrong)
{
    const ::test::TempFolder folder;
    folder.write("text.dat", "Это не файл записей, а просто текст, притом довольно длинный.");
    folder.write("empty.dat", "");
    const struct {
        std::string path;
        int status;
    } cases[] = {
        {folder.path("missing.dat"), status::kFileNotFound},
        {folder.path("text.dat"), status::kNotARecordFile},
        {folder.path("empty.dat"), status::kNotARecordFile},
        {folder.path(), status::kInvalidFileName},
        {"", status::kInvalidFileName},
    };
    for (const auto& [path, expected] : cases) {
        RecordFile file(path);
        EXPECT_EQ(file.open(), expected) << path;
        // A failed open leaves the block unopened, so a read through it answers that and not the
        // reason for the failure.
        EXPECT_EQ(file.get(op::kGetFirst), status::kFileNotOpen);
    }
}

TEST(RecordFiles, CreationBlocksAreChecked)
{
    const ::test::TempFolder folder;
    // The limits are tried from both sides where there is one: a page of 512 takes 8 segments but
    // not 9, and a key-only file takes one key but not two. A key of 8 bytes from position 10
    // would end at 17, beyond a record of 16.
    const struct {
        std::string block;
        int status;
    } cases[] = {
        {creationBlock(0, {}), status::kInvalidRecordLength},
        {creationBlock(9000, {}), status::kInvalidRecordLength},
        {creationBlock(16, {}, 0, 100), status::kPageSizeError},
        {creationBlock(16, {{.position = 10, .length = 8}}), status::kInvalidKeyPosition},
        {creationBlock(16, {{.position = 1, .length = 3, .type = key_type::kInteger}}), status::kInvalidKeyLength},
        {creationBlock(16, {{.position = 1, .length = 4, .type = 99}}), status::kInvalidKeyType},
        {creationBlock(16, {{.position = 1, .length = 8, .lastOfKey = false}}).replace(4, 1, "\1"),
         status::kBufferTooShort},
        {creationBlock(16, std::vector<SegmentSpec>(9, {.position = 1, .length = 1}), 0, 512),
         status::kTooManySegments},
        {creationBlock(16, std::vector<SegmentSpec>(8, {.position = 1, .length = 1}), 0, 512), status::kOk},
        {creationBlock(16, {{.position = 1, .length = 8}, {.position = 9, .length = 8}}, file_flag::kKeyOnly),
         status::kInvalidKeyNumber},
        {creationBlock(16, {{.position = 1, .length = 16}}, file_flag::kKeyOnly), status::kOk},
    };
    for (const auto& [block, expected] : cases) {
        // All cases use the same path. The block is never opened, so a file that an accepted case
        // leaves behind does not hinder the next create.
        RecordFile file(folder.path("new.dat"));
        EXPECT_EQ(file.create(block), expected) << testing::PrintToString(block);
    }
}

}  // namespace
}  // namespace records::test
