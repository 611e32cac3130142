/*
 * Checks the file and memory devices, the two-byte integers and the line log by comparing what
 * they report with the exact bytes expected. The file cases work in a temporary folder of their
 * own, so that a test can change or read the file behind the device's back. Position, buffer and
 * end of file are tested together, since one call leaves the state that the next one starts from.
 */
#include "kernel/data/io/file_device.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/protocol.h"
#include "platform/os/random.h"
#include "tests/support/folders.h"
#include "tests/support/full_disk.h"

#include <gtest/gtest.h>

namespace core {
namespace {

using namespace std::string_literals;

std::string readAt(FILE_DEVICE& device, std::int64_t offset, std::size_t count)
{
    // The string shrinks to the count that was read, so 300 bytes asked for at 99,900 of 100,000
    // give 100.
    std::string bytes(count, '\0');
    device.seek(offset);
    bytes.resize(device.readBlock(bytes));
    return bytes;
}

TEST(FileDevice, ReadsLinesWhereverTheBufferEnds)
{
    // The bar after each line makes empty lines visible. A lone \r is dropped, a zero byte ends
    // the text of its line, \xFF is plain data, and what exceeds five characters is lost:
    // "123456789" gives "12345", and the next line is "X".
    const struct {
        std::string bytes, lines;
    } cases[] = {
        {"", ""},
        {"A\r\nB", "A|B|"},
        {"A\rB\r\n\r\n\xFF\n", "AB||\xFF|"},
        {"A\0B\n\0C\n"s, "A|B|"},
        {"12345\r\n123456789\nX\n", "12345|12345|X|"},
    };
    const test::TempFolder folder;
    for (const auto& [bytes, expected] : cases) {
        // The lines must not depend on the buffer size, even where a \r\n is split between two
        // fills.
        for (const std::size_t bufferSize : {0, 1, 3}) {
            FILE_DEVICE device(bufferSize);
            ASSERT_TRUE(device.open(folder.write("lines", bytes), FileMode::Read));
            std::string lines;
            while (const auto line = device.readLine(5))
                lines += *line + '|';
            EXPECT_EQ(lines, expected) << bufferSize;
        }
    }
}

TEST(FileDevice, SeeksBeyondTheBufferAndSeesItsOwnWrites)
{
    const test::TempFolder folder;
    const std::string bytes = platform::randomBytes(100'000);
    FILE_DEVICE device;
    ASSERT_TRUE(device.open(folder.write("base", bytes), FileMode::Shared));

    // The offsets jump both ways. The last read comes up short, which is what eof() reports below.
    for (const std::int64_t offset : {50'000, 10, 31'900, 64'100, 0, 99'900})
        EXPECT_EQ(readAt(device, offset, 300), bytes.substr(offset, 300)) << offset;
    EXPECT_TRUE(device.eof());

    EXPECT_EQ(device.seek(-50, Whence::End), 99'950);
    ASSERT_TRUE(device.writeBlock("updated"));
    // Seven bytes written at 99,950 leave the position at 99,957, so seven back is 99,950 again.
    EXPECT_EQ(device.seek(-7, Whence::Current), 99'950);
    EXPECT_EQ(readAt(device, 99'950, 7), "updated");
}

TEST(FileDevice, SeesOtherWritersAfterALockOrDirectly)
{
    const test::TempFolder folder;
    FILE_DEVICE device;
    ASSERT_TRUE(device.open(folder.write("base", "first"), FileMode::Shared));
    EXPECT_EQ(readAt(device, 0, 3), "fir");

    // The device has read three bytes and stands at 3. A direct read goes to the file from there
    // and gets "ond"; the lock then makes even offset 0 come from the file, where a stale buffer
    // would still give "fir".
    folder.write("base", "second");
    std::string direct(3, '\0');
    EXPECT_EQ(device.readBlock(direct, Transfer::Direct), 3);
    EXPECT_EQ(direct, "ond");
    ASSERT_TRUE(device.lock(100, 1, 0));
    EXPECT_EQ(readAt(device, 0, 3), "sec");
}

TEST(FileDevice, ModesCreateButNeverEmpty)
{
    const test::TempFolder folder;
    FILE_DEVICE device;
    EXPECT_FALSE(device.open(folder.path("new"), FileMode::Read));
    EXPECT_FALSE(device.open(folder.path("new"), FileMode::Shared));
    EXPECT_FALSE(device.writeLine("closed"));
    EXPECT_EQ(device.seek(0), -1);
    EXPECT_TRUE(device.open(folder.path("new"), FileMode::SharedCreate));
    device.close();

    // Opening keeps the 13 old bytes. Five are written over them, so the end is not reached yet,
    // and resume() cuts off the rest.
    ASSERT_TRUE(device.open(folder.write("old", "a longer text"), FileMode::Write));
    EXPECT_FALSE(device.readLine());
    EXPECT_TRUE(device.writeLine("A") && device.writeLine(""));
    EXPECT_FALSE(device.eof());
    EXPECT_TRUE(device.resume());
    EXPECT_EQ(folder.read("old"), "A\r\n\r\n");

    // The temporary lives until the end of the full expression, so it covers the write after the
    // comma and is gone before the check.
    const bool written = (test::FullDisk(7), device.writeLine("too much"));
    EXPECT_FALSE(written);
}

TEST(Device, ShortsGoLowByteFirst)
{
    MemoryDevice device;
    ASSERT_TRUE(PutShort(-2, device) && PutShort(0x1280, device) && device.putChar('\xFF'));
    EXPECT_EQ(device.bytes(), "\xFE\xFF\x80\x12\xFF");
    device.reset();
    EXPECT_EQ(GetShort(device), -2);
    EXPECT_EQ(GetShort(device), 0x1280);
    // The last byte must come back as a character, not as an end mark; after it there is nothing
    // left for a short.
    EXPECT_EQ(device.getChar(), '\xFF');
    EXPECT_FALSE(GetShort(device));
}

TEST(FileProtocol, WritesLinesAndStartsAfresh)
{
    const test::TempFolder folder;
    FileProtocol first(folder.write("db.log", "stale"));
    // The text is no format: its %s must reach the file as it stands.
    first.print("DataBase", "5 %s");
    EXPECT_EQ(folder.read("db.log"), "[DataBase]: 5 %s\n");

    const FileProtocol second(folder.path("db.log"));
    EXPECT_EQ(folder.read("db.log"), "");

    FileProtocol homeless(folder.path("missing/db.log"));
    EXPECT_FALSE(homeless.open());
    // Without a file, print() has only to return.
    homeless.print("DataBase", "lost");
}

}  // namespace
}  // namespace core
