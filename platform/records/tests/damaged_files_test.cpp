/*
 * Damages record files behind the library's back and checks that reading them ends in a status,
 * not in missing or false records. The first test flips single bits in copies of a large file and
 * walks each copy along both keys in both directions. The second writes unsound values into one
 * row through plain SQLite, then meets that row by walking, by key and by extended reads.
 */
#include "platform/records/tests/record_files.h"
#include "tests/support/folders.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <random>

namespace records::test {
namespace {

// Divides evenly by the 13 values of the second key, which gives 154 duplicates of each.
constexpr int kRecords = 2002;
constexpr int kDamagedCopies = 60;
// SQLite's own header and the file's first page are checked at the open.
constexpr std::size_t kPastTheHeader = 4096;

// The file must exist and be fully written, as its size is taken before it is read.
std::string readAll(const std::string& path)
{
    std::string bytes(std::filesystem::file_size(path), '\0');
    std::ifstream(path, std::ios::binary).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

TEST(DamagedFiles, AWalkThatEndsCleanlyHasMetEveryRecord)
{
    const ::test::TempFolder folder;
    const std::string original = folder.path("WHOLE.DAT");
    {
        RecordFile maker(original);
        // Key 0 is unique over bytes 1 to 12; key 1 covers bytes 13 to 16 and allows duplicates,
        // so both forms of the keyed SQL are walked.
        ASSERT_EQ(maker.create(creationBlock(16, {{.position = 1, .length = 12},
                                                  {.position = 13,
                                                   .length = 4,
                                                   .type = key_type::kInteger,
                                                   .flags = key_flag::kDuplicates | key_flag::kModifiable}})),
                  status::kOk);
        ASSERT_EQ(maker.open(), status::kOk);
        std::string none;
        ASSERT_EQ(maker.call(op::kBeginTransaction, none), status::kOk);
        // 7919 shares no factor with 100,000, so all the names differ, yet they arrive out of
        // order: number 13 gives 102,947 and thus "r2947".
        for (int number = 0; number < kRecords; ++number)
            ASSERT_EQ(maker.insert(entry("r" + std::to_string(number * 7919 % 100'000), number % 13)), status::kOk);
        ASSERT_EQ(maker.call(op::kEndTransaction, none), status::kOk);
    }
    const std::string whole = readAll(original);

    // One bit changed in each copy, anywhere past the header.
    std::mt19937 random(1151);
    int damageFound = 0;
    for (int copy = 0; copy < kDamagedCopies; ++copy) {
        std::string bytes = whole;
        const std::size_t at = kPastTheHeader + random() % (bytes.size() - kPastTheHeader);
        // The shift binds tighter than the exclusive or, so exactly one bit changes: 0x41 with a
        // shift of 3 becomes 0x49.
        bytes[at] = static_cast<char>(bytes[at] ^ 1 << random() % 8);
        const std::string path = folder.path("DAMAGED.DAT");
        // The temporary stream closes at the end of this statement, so the bytes are on file
        // before the open below.
        std::ofstream(path, std::ios::binary | std::ios::trunc)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));

        RecordFile file(path);
        // Refusing the file is a proper answer to damage, but it does not count towards
        // damageFound.
        if (file.open() != status::kOk)
            continue;
        for (const int key : {0, 1}) {
            for (const auto& [first, next] :
                 {std::pair(op::kGetFirst, op::kGetNext), std::pair(op::kGetLast, op::kGetPrevious)}) {
                int met = 0;
                int result = file.get(first, key);
                // The bound ends a walk that damage has turned into a circle, once it has met 2003
                // records.
                for (; result == status::kOk && met <= kRecords; result = file.get(next, key))
                    ++met;
                // Only a walk that claims to have reached the end must have met all the records;
                // one that stops with an error may fall short.
                if (result == status::kEndOfFile)
                    EXPECT_EQ(met, kRecords) << "bit changed at " << at << ", key " << key;
                else
                    damageFound += result == status::kIoError ? 1 : 0;
            }
        }
    }
    // Guards the test itself: if no flipped bit had led a walk to an error, the checks above would
    // have shown little.
    EXPECT_GT(damageFound, 0);
}

// The blob x'37' would convert to 7 and the text '3rd' to 3, both believable positions, so only
// the column's type gives them away. The number 7 as data reads as one byte, which fails the
// length check.
TEST(DamagedFiles, ARowThatSQLiteReadsAsDamagedGivesStatus2AndNoRecord)
{
    // What a changed byte in a row's header leaves: columns of another type or a record cut short.
    const struct {
        const char* damage;
        const char* sql;
    } cases[] = {
        {"a position that is no number", "UPDATE records SET position = x'0000000000000003' WHERE position = 3"},
        {"a position of 0", "UPDATE records SET position = 0 WHERE position = 3"},
        {"a position that is a blob of digits", "UPDATE records SET position = x'37' WHERE position = 3"},
        {"a position that is a text", "UPDATE records SET position = '3rd' WHERE position = 3"},
        {"a record that is a number", "UPDATE records SET data = 7 WHERE position = 3"},
        {"a record cut short", "UPDATE records SET data = substr(data, 1, 5) WHERE position = 3"},
    };
    for (const auto& [damage, sql] : cases) {
        const ::test::TempFolder folder;
        const std::string path = folder.path("ROWS.DAT");
        {
            RecordFile maker(path);
            ASSERT_EQ(maker.create(creationBlock(16, {{.position = 1, .length = 12}})), status::kOk);
            ASSERT_EQ(maker.open(), status::kOk);
            // Counting from 1 in a new file puts "row3" at position 3, the one that the damaging
            // SQL names.
            for (int number = 1; number <= 5; ++number)
                ASSERT_EQ(maker.insert(entry("row" + std::to_string(number), number)), status::kOk);
        }
        // A plain connection passes by the library's own checks. The key column is left alone, so
        // the row keeps its place between "row2" and "row4".
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
        EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << damage;
        sqlite3_close(db);

        RecordFile file(path);
        ASSERT_EQ(file.open(), status::kOk) << damage;
        std::vector<int> results;
        std::vector<std::string> records;
        // The limit of 8 stops a walk that would not end; a failing result is noted before the
        // loop breaks.
        for (int result = file.get(op::kGetFirst); results.size() < 8; result = file.get(op::kGetNext)) {
            results.push_back(result);
            if (result != status::kOk)
                break;
            records.push_back(file.record);
        }
        EXPECT_EQ(results, (std::vector<int>{status::kOk, status::kOk, status::kIoError})) << damage;
        EXPECT_EQ(records, (std::vector<std::string>{entry("row1", 1), entry("row2", 2)})) << damage;
        EXPECT_EQ(file.get(op::kGetEqual, 0, entry("row3", 0)), status::kIoError) << damage;
        // From the other end, "row5" and "row4" are read before the damaged row is met.
        EXPECT_EQ(file.get(op::kGetLast), status::kOk);
        EXPECT_EQ(file.get(op::kGetPrevious), status::kOk);
        EXPECT_EQ(file.get(op::kGetPrevious), status::kIoError) << damage;

        // An extended read that meets it: one record a call, with no filter.
        using records::test::littleEndian;
        const std::string body = "EG" + littleEndian(4096, 2) + littleEndian(0, 2) + littleEndian(1, 2) +
                                 littleEndian(1, 2) + littleEndian(16, 2) + littleEndian(0, 2);
        // The length counts its own two bytes: a body of 14 gives 16.
        const std::string descriptor = littleEndian(static_cast<std::int64_t>(body.size()) + 2, 2) + body;
        ASSERT_EQ(file.get(op::kGetFirst), status::kOk);
        std::vector<int> extended;
        for (int calls = 0; calls < 6; ++calls) {
            // Each call gets a fresh descriptor, whatever the call before left in the buffer.
            std::string data = descriptor;
            data.resize(256);
            extended.push_back(file.call(op::kGetNextExtended, data));
            if (extended.back() != status::kOk)
                break;
        }
        // Starting from "row1", the first call gives "row2" and the second meets the damage.
        EXPECT_EQ(extended, (std::vector<int>{status::kOk, status::kIoError})) << damage;
    }
}

}  // namespace
}  // namespace records::test
