/*
 * Checks how keys of several types are ordered and matched, mostly on files whose records are
 * nothing but their key. A test makes a file, inserts values out of order and reads them back with
 * walk(), which has to give the order of their meaning and not of their bytes. Others look up a
 * value by different bytes of the same meaning, let the file number its records, and compare keys
 * of several segments. The last one reads a variable record longer than the buffer.
 */
#include "platform/records/tests/record_files.h"
#include "tests/support/folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>

namespace records::test {
namespace {

std::string bytesOf(double value)
{
    std::string bytes(8, '\0');
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

std::string bytesOf(float value)
{
    std::string bytes(4, '\0');
    std::memcpy(bytes.data(), &value, 4);
    return bytes;
}

// Day, month, then the year low byte first. The most significant part is last, so comparing the
// bytes in turn would put 1 January 2001 before 31 December 1999.
std::string date(int day, int month, int year)
{
    return std::string{static_cast<char>(day), static_cast<char>(month)} + littleEndian(year, 2);
}

// Stored from the hundredths up to the hour, so this too has to be compared from its last byte
// back.
std::string time(int hour, int minute, int second, int hundredths)
{
    return std::string{static_cast<char>(hundredths), static_cast<char>(second), static_cast<char>(minute),
                       static_cast<char>(hour)};
}

/// Records that are only their key, in a file whose one key is of that type.
class KeyTypes : public testing::Test {
protected:
    // Tests call this once for each case, so `made` gives each file a name of its own.
    void make(int type, int length, int flags = key_flag::kModifiable)
    {
        file = std::make_unique<RecordFile>(folder.path(std::to_string(++made) + ".dat"));
        ASSERT_EQ(
            file->create(creationBlock(length, {{.position = 1, .length = length, .type = type, .flags = flags}})),
            status::kOk);
        ASSERT_EQ(file->open(), status::kOk);
    }

    const ::test::TempFolder folder;
    std::unique_ptr<RecordFile> file;
    int made = 0;
};

TEST_F(KeyTypes, OrderValuesByWhatTheyMean)
{
    // Each list is ascending, and its values are all as long as the first, which gives the key
    // length. Packed decimals hold two digits a byte and the sign in the last half byte: 12 34 5D
    // is -12345, 00 00 1B is -1 and 10 00 0F is 10000. Strings with a zero byte are given their
    // length, or they would end there. In the bytes case 0xE0 must count as 224, not as a negative
    // number, to come after zero.
    const struct {
        const char* name;
        int type;
        std::vector<std::string> ascending;
    } cases[] = {
        {"integer 2",
         key_type::kInteger,
         {littleEndian(-32768, 2), littleEndian(-1, 2), littleEndian(0, 2), littleEndian(1, 2), littleEndian(300, 2),
          littleEndian(32767, 2)}},
        {"integer 8",
         key_type::kInteger,
         {littleEndian(INT64_MIN, 8), littleEndian(-1, 8), littleEndian(0, 8), littleEndian(std::int64_t{1} << 40, 8)}},
        {"unsigned",
         key_type::kUnsignedBinary,
         {littleEndian(1, 2), littleEndian(255, 2), littleEndian(256, 2), littleEndian(65535, 2)}},
        {"float 8",
         key_type::kFloat,
         {bytesOf(-1e300), bytesOf(-2.5), bytesOf(-1e-300), bytesOf(0.0), bytesOf(1e-300), bytesOf(3.25),
          bytesOf(1e300)}},
        {"float 4", key_type::kFloat, {bytesOf(-3.5F), bytesOf(-1e-20F), bytesOf(0.0F), bytesOf(2.0F)}},
        {"date",
         key_type::kDate,
         {date(31, 12, 1999), date(1, 1, 2000), date(2, 1, 2000), date(1, 2, 2000), date(1, 1, 2001)}},
        {"time",
         key_type::kTime,
         {time(0, 0, 1, 0), time(0, 1, 0, 0), time(12, 0, 0, 0), time(12, 0, 0, 1), time(23, 59, 59, 99)}},
        // Five digits and the sign.
        {"decimal",
         key_type::kDecimal,
         {"\x12\x34\x5D", std::string("\0\0\x2D", 3), std::string("\0\0\x1B", 3), std::string("\0\0\x0C", 3),
          std::string("\0\0\x2C", 3), std::string("\x10\0\x0F", 3)}},
        {"zero-terminated",
         key_type::kZString,
         {std::string("a\0zzz", 5), std::string("ab\0zz", 5), std::string("abc\0a", 5), std::string("b\0\0\0\0", 5)}},
        {"bytes",
         key_type::kString,
         {std::string("a\0zzz", 5), std::string("ab\0zz", 5), std::string("ab\xE0zz", 5), std::string("b\0\0\0\0", 5)}},
    };
    // The seed is fixed, so a failure comes back with the same order of insertion.
    std::mt19937 shuffler(15);
    for (const auto& [name, type, ascending] : cases) {
        make(type, static_cast<int>(ascending.front().size()));
        std::vector<std::string> shuffled = ascending;
        std::shuffle(shuffled.begin(), shuffled.end(), shuffler);
        for (const std::string& value : shuffled)
            ASSERT_EQ(file->insert(value), status::kOk) << name << " " << testing::PrintToString(value);
        EXPECT_EQ(file->walk(), ascending) << name;
    }
}

TEST_F(KeyTypes, EqualMeaningIsOneKeyValue)
{
    // The second value differs in its bytes only: what follows the zero, the sign of a zero, or B
    // against D for minus. It must be refused as a duplicate and yet, as a search key, find the
    // first, whose own bytes come back.
    const struct {
        const char* name;
        int type;
        std::string first, same;
    } cases[] = {
        {"zero-terminated", key_type::kZString, std::string("ab\0xy", 5), std::string("ab\0zz", 5)},
        {"minus zero", key_type::kFloat, bytesOf(0.0), bytesOf(-0.0)},
        {"decimal minus zero", key_type::kDecimal, std::string("\0\0\x0C", 3), std::string("\0\0\x0D", 3)},
        {"decimal signs", key_type::kDecimal, "\x12\x34\x5D", "\x12\x34\x5B"},
    };
    for (const auto& [name, type, first, same] : cases) {
        make(type, static_cast<int>(first.size()));
        ASSERT_EQ(file->insert(first), status::kOk) << name;
        EXPECT_EQ(file->insert(same), status::kDuplicateKey) << name;
        EXPECT_EQ(file->get(op::kGetEqual, 0, same), status::kOk) << name;
        EXPECT_EQ(file->record, first) << name;
    }
}

TEST_F(KeyTypes, AutoIncrementFillsInZero)
{
    make(key_type::kAutoIncrement, 4);
    // A zero is replaced by the next number and anything else is kept: 0, 0, 10, 0 give 1, 2, 10,
    // 11. After the insert, `record` holds the number filled in.
    for (const std::int64_t given : {0, 0, 10, 0})
        ASSERT_EQ(file->insert(littleEndian(given, 4)), status::kOk);
    EXPECT_EQ(file->record, littleEndian(11, 4));
    EXPECT_EQ(file->walk(), (std::vector<std::string>{littleEndian(1, 4), littleEndian(2, 4), littleEndian(10, 4),
                                                      littleEndian(11, 4)}));
    EXPECT_EQ(file->insert(littleEndian(2, 4)), status::kDuplicateKey);
}

TEST_F(KeyTypes, SegmentsOfOneKeyCompareInTurn)
{
    file = std::make_unique<RecordFile>(folder.path("segments.dat"));
    // lastOfKey = false joins a segment to the one after it, so the three make one key of 8 bytes.
    // A later segment decides only on a tie: between the two rows with aaaa and 2 it is 1 against
    // 300.
    ASSERT_EQ(
        file->create(creationBlock(8, {{.position = 1, .length = 4, .lastOfKey = false},
                                       {.position = 5, .length = 2, .type = key_type::kInteger, .lastOfKey = false},
                                       {.position = 7, .length = 2, .type = key_type::kUnsignedBinary}})),
        status::kOk);
    ASSERT_EQ(file->open(), status::kOk);
    const std::vector<std::string> ascending = {
        "aaaa" + littleEndian(-5, 2) + littleEndian(9, 2), "aaaa" + littleEndian(2, 2) + littleEndian(1, 2),
        "aaaa" + littleEndian(2, 2) + littleEndian(300, 2), "aaab" + littleEndian(-9, 2) + littleEndian(0, 2)};
    for (const std::size_t index : {2, 0, 3, 1})
        ASSERT_EQ(file->insert(ascending[index]), status::kOk);
    EXPECT_EQ(file->walk(), ascending);
    ASSERT_EQ(file->get(op::kGetGreater, 0, ascending[1]), status::kOk);
    EXPECT_EQ(file->record, ascending[2]);
    EXPECT_EQ(file->key.substr(0, 8), ascending[2]);
}

TEST(VariableRecords, LongRecordsAreReadAgainAtTheirPosition)
{
    const ::test::TempFolder folder;
    RecordFile file(folder.path("long.dat"));
    ASSERT_EQ(file.create(creationBlock(10, {{.position = 1, .length = 4}}, file_flag::kVariable)), status::kOk);
    ASSERT_EQ(file.open(), status::kOk);
    const std::string longOne = "0002" + std::string(2996, 'x');
    for (const std::string& record : {std::string("0001short!"), longOne, std::string("0003short!")})
        ASSERT_EQ(file.insert(record), status::kOk);

    file.bufferSize = 1000;
    ASSERT_EQ(file.get(op::kGetFirst), status::kOk);
    EXPECT_EQ(file.record, "0001short!");  // the fixed part is always whole
    std::string data(1000, '\0');
    std::uint32_t length = 1000;
    // The read fails and yet moves on to the record: it hands over the first 1000 bytes and the
    // key, and position() then gives the place from which direct() reads all 3000.
    ASSERT_EQ(BTRCALL(op::kGetNext, file.block, data.data(), length, file.key.data(), 255, 0), status::kBufferTooShort);
    EXPECT_EQ(length, 1000U);
    EXPECT_EQ(data, longOne.substr(0, 1000));
    EXPECT_EQ(file.key.substr(0, 4), "0002");

    std::uint32_t position = 0;
    ASSERT_EQ(file.position(position), status::kOk);
    file.bufferSize = 4584;
    ASSERT_EQ(file.direct(position), status::kOk);
    EXPECT_EQ(file.record, longOne);
    ASSERT_EQ(file.get(op::kGetNext), status::kOk);
    EXPECT_EQ(file.record, "0003short!");

    // 8193 bytes are refused and 8192 accepted; "0005" is shorter than the fixed part of 10.
    EXPECT_EQ(file.insert("0004" + std::string(8189, 'y')), status::kInvalidRecordLength);
    EXPECT_EQ(file.insert("0004" + std::string(8188, 'y')), status::kOk);
    EXPECT_EQ(file.insert("0005"), status::kBufferTooShort);
}

}  // namespace
}  // namespace records::test
