/*
 * Compares the encoder and decoder with the system's uuencode and uudecode in both directions,
 * then feeds the decoder handwritten entries and both of them a disk that fills up.
 */
#include "kernel/data/io/uuencode.h"

#include "kernel/data/io/file_device.h"
#include "kernel/data/io/memory_device.h"
#include "platform/os/process.h"
#include "platform/os/random.h"
#include "tests/support/folders.h"
#include "tests/support/full_disk.h"

#include <gtest/gtest.h>

namespace core {
namespace {

using namespace std::string_literals;

TEST(Uuencode, AgreesWithTheStandardTools)
{
    const test::TempFolder folder;
    // 44, 45 and 46 lie around a full line, 1 and 2 leave a group incomplete, and 100,000 bytes
    // need more than one write.
    for (const std::size_t size : {0, 1, 2, 44, 45, 46, 100'000}) {
        const std::string bytes = platform::randomBytes(size);
        const std::string path = folder.write("data.bin", bytes);
        MemoryDevice ours;
        ASSERT_TRUE(uu_encode(ours, path));
        MemoryDevice theirs(platform::runProcess({"uuencode", {path, "data.bin"}}).value().output);

        // The tool writes the file's own mode, ours a fixed 644, so the comparison starts after
        // the mode.
        const std::string afterMode = theirs.bytes().substr(theirs.bytes().find(" data.bin"));
        EXPECT_EQ(ours.bytes(), "begin 644" + afterMode) << size;
        EXPECT_EQ(uu_decodeBytes(theirs), bytes) << size;
        const platform::Command decode{"uudecode", {"-o", "-", folder.write("ours", ours.bytes())}};
        EXPECT_EQ(platform::runProcess(decode).value().output, bytes) << size;
    }
}

TEST(Uuencode, FindsAnEntryByNameAndRefusesADamagedOne)
{
    // "#" is a count of 3 and "0V%T" the digits 16, 54, 5 and 52, which make "Cat".
    const std::string two = "@-BANK\nbegin 644 a b.txt\n#0V%T\n`\nend\nbegin 600 b\n#1&]G\n`\nend\n";
    const struct {
        std::string text, name;
        std::optional<std::string> bytes;
    } cases[] = {
        {two, "", "Cat"},
        {two, "a b.txt", "Cat"},
        {two, "b", "Dog"},
        {two, "B", {}},
        {"\0\n"s + two, "b", "Dog"},
        {"begin 644 a\r\n#0V%T\r\n \r\nend\r\n", "a", "Cat"},
        {"begin 644 a\n#0V%T\n&0P\n`\nend\n", "a", "CatC\0\0\0\0\0"s},
        {"begin 644 a\n#0V%T\n`\nended\n", "a", {}},
        {"begin 644 a\n#0V%T\n", "a", {}},
    };
    // In the table, a zero byte at the start of a line does not stop the search, and a blank
    // counts as the closing zero line. "&0P" promises six bytes but has two digits: the missing
    // ones read as zero and give "C" and five zero bytes. "ended" is not "end", so that entry is
    // refused.
    for (const auto& [text, name, bytes] : cases) {
        MemoryDevice input(text);
        EXPECT_EQ(uu_decodeBytes(input, name), bytes) << text << name;
    }
}

TEST(Uuencode, ReportsWhatCouldNotBeReadOrWritten)
{
    const test::TempFolder folder;
    MemoryDevice entry;
    EXPECT_FALSE(uu_encode(entry, folder.path("missing")));
    EXPECT_EQ(entry.bytes(), "");
    ASSERT_TRUE(uu_encodeBytes(entry, std::string(200, 'x'), "x"));
    entry.reset();

    FILE_DEVICE output;
    ASSERT_TRUE(output.open(folder.path("out"), FileMode::Write));
    // Each temporary limit ends with its own statement, so the two writes are limited separately.
    const auto decoded = (test::FullDisk(199), uu_decode(entry, output));
    const bool encoded = (test::FullDisk(199), uu_encodeBytes(output, std::string(200, 'x'), "x"));
    EXPECT_EQ(decoded, -1);
    EXPECT_FALSE(encoded);
}

}  // namespace
}  // namespace core
