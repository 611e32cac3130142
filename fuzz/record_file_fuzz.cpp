/*
 * Makes one sound record file per process, damages a copy as the input directs, and takes the
 * result through a session of BTRCALL operations: open, reads by key, stat, extended reads,
 * insert, update, delete and close. Most statuses are ignored; what counts is that the calls
 * return and never report more data than fits. One position block runs through the session, so the
 * open comes first and later calls start from wherever earlier ones left it.
 */
#include "platform/records/btrcall.h"
#include "platform/records/tests/record_files.h"
#include "tests/support/folders.h"

#include <cstdlib>
#include <filesystem>

// The input damages a sound record file: its first four bytes say where to cut it, and each following group of
// offset (3 bytes), length (1 byte) and bytes overwrites part of it. An input that starts with '!' is the file itself.
// Whatever the file holds, every call must answer with a status.

namespace {

using records::PositionBlock;
using records::test::littleEndian;
namespace op = records::op;

int call(int operation, PositionBlock& block, std::string& data, std::string& key, int keyNumber = 0)
{
    // Goes in as the room in the buffer and comes back as the length the call reports, which is
    // checked below.
    std::uint32_t length = static_cast<std::uint32_t>(data.size());
    // Keeps the path or key text at the front and pads it with zeros to the 255 bytes promised to
    // the call.
    key.resize(255);
    const int result =
        records::BTRCALL(operation, block, data.data(), length, key.data(), 255, static_cast<std::int8_t>(keyNumber));
    if (length > data.size())
        std::abort();  // told of more than the buffer holds
    return result;
}

/// A variable-length file with a string key of duplicates and an integer key, and a few records.
std::string soundFile(const test::TempFolder& folder)
{
    records::test::RecordFile file(folder.path("sound.dat"));
    // The fixed part has 12 bytes: the string key takes 1 to 8, the integer key 9 to 12, and the
    // rest of a record is its variable part.
    const std::string spec = records::test::creationBlock(
        12,
        {{.position = 1, .length = 8, .flags = records::key_flag::kDuplicates | records::key_flag::kModifiable},
         {.position = 9, .length = 4, .type = records::key_type::kInteger}},
        records::file_flag::kVariable);
    if (file.create(spec) != 0 || file.open() != 0)
        std::abort();
    for (std::uint32_t number = 0; number < 40; ++number) {
        // "name", one digit and three spaces fill the 8-byte key, so five names share 40 records.
        // Variable parts differ in length: number 13 gives 481 bytes, number 14 gives 518 % 500 =
        // 18.
        if (file.insert("name" + std::to_string(number % 5) + "   " + littleEndian(number, 4) +
                        std::string(number * 37 % 500, 'v')) != 0)
            std::abort();
    }
    file.close();
    return folder.read("sound.dat");
}

void exercise(const std::string& path)
{
    PositionBlock block{};
    std::string key = path;
    std::string none;
    if (call(op::kOpen, block, none, key) != 0)
        return;
    std::string data(8192, '\0');
    // The sound file has keys 0 and 1, so -1 and 2 also try numbers it does not define.
    for (int number = -1; number < 3; ++number) {
        // A sound walk ends after 40 records; the limit of 100 stops one that damaged links send
        // round in circles.
        for (int found = call(op::kGetFirst, block, data, key, number), steps = 0; found == 0 && steps < 100;
             found = call(op::kGetNext, block, data, key, number), ++steps)
            data.resize(8192);
        data.resize(8192);
        call(op::kGetLast, block, data, key, number);
        data.resize(8192);
        call(op::kGetPrevious, block, data, key, number);
        data.resize(8192);
        call(op::kGetGreaterOrEqual + records::bias::kSingleNoWait, block, data, key, number);
    }
    std::string stat(16 * 119 + 32, '\0');
    call(op::kStat, block, stat, key);

    // name1 or number > 30, one record of the whole length
    std::string terms = std::string{'\0'} + littleEndian(8, 2) + littleEndian(0, 2) + '\1' + '\2' + "name1   " + '\1' +
                        littleEndian(4, 2) + littleEndian(8, 2) + '\2' + '\0' + littleEndian(30, 4);
    // The last four numbers ask for one record with one field of 600 bytes from offset 0. The
    // longest sound record has 12 + 499 bytes, so 600 covers it.
    std::string body = "EG" + littleEndian(4096, 2) + littleEndian(2, 2) + terms + littleEndian(1, 2) +
                       littleEndian(1, 2) + littleEndian(600, 2) + littleEndian(0, 2);
    // The leading length counts its own two bytes: a body of 40 gives 42.
    const std::string descriptor = littleEndian(static_cast<std::int64_t>(body.size()) + 2, 2) + body;
    call(op::kGetFirst, block, data.assign(8192, '\0'), key);
    for (int step = 0; step < 50; ++step) {
        // The answer comes back in the buffer that held the request, so the descriptor is written
        // anew for each step.
        data = descriptor;
        data.resize(8192);
        if (call(op::kGetNextExtended, block, data, key) != 0)
            break;
    }

    std::string record = "added   " + littleEndian(77, 4) + "tail";
    call(op::kInsert, block, record, key);
    // Get direct takes the record address, here 1, from the first four bytes of the data buffer.
    call(op::kGetDirect, block, data.assign(littleEndian(1, 4) + std::string(8188, '\0')), key);
    record = "changed " + littleEndian(78, 4);
    call(op::kUpdate, block, record, key);
    call(op::kDelete, block, data.assign(8192, '\0'), key);
    call(op::kClose, block, none, key);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* input, std::size_t size)
{
    static const test::TempFolder folder;
    static const std::string sound = soundFile(folder);
    const std::string_view bytes(reinterpret_cast<const char*>(input), size);

    std::string damaged;
    if (!bytes.empty() && bytes.front() == '!') {
        damaged = bytes.substr(1);
    } else {
        damaged = sound;
        std::size_t at = 0;
        // Reads a little-endian number and moves on; bytes 2C 01 give 300. Bytes past the end of
        // the input count as zero.
        const auto number = [&](int width) {
            std::uint32_t value = 0;
            for (int index = 0; index < width && at < bytes.size(); ++index)
                value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at++])) << (8 * index);
            return value;
        };
        const std::uint32_t cut = number(4);
        while (at < bytes.size()) {
            const std::size_t offset = number(3) % damaged.size();
            const std::size_t length = std::min<std::size_t>(number(1), bytes.size() - at);
            // A patch that overruns the end lengthens the file: 5 bytes at offset 98 of 100
            // replace 2 and leave 103.
            damaged.replace(offset, std::min(length, damaged.size() - offset), bytes.substr(at, length));
            at += length;
        }
        // The cut is read first but made last, since a file cut to nothing would leave the offsets
        // above a modulo by zero.
        if (cut < damaged.size())
            damaged.resize(cut);
    }
    // Every input reuses the same file name, so a journal left by the one before must not meet the
    // new content.
    std::filesystem::remove(folder.path("t.dat-journal"));
    exercise(folder.write("t.dat", damaged));
    return 0;
}
