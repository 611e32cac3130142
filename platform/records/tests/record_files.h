#pragma once

// Record files for the tests, made and used through BTRCALL alone.

#include "platform/records/btrcall.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace records::test {

struct SegmentSpec {
    int position;  ///< From 1.
    int length;
    int type = key_type::kString;
    int flags = key_flag::kModifiable;
    bool lastOfKey = true;
};

/// A creation block, byte by byte as the tables build it.
std::string creationBlock(int recordLength, const std::vector<SegmentSpec>& segments, int fileFlags = 0,
                          int pageSize = 1024);

std::string littleEndian(std::int64_t value, std::size_t size);
[[nodiscard]] std::uint32_t littleNumber(std::string_view bytes);

/// A record of 16 bytes: a name of 12, filled with blanks, and a signed number of 4.
std::string entry(std::string_view name, std::int32_t number);

/// A call that takes no file, as a transaction's begin, end or abort.
int transaction(int operation);

/// One position block on one file.
class RecordFile {
public:
    explicit RecordFile(std::string path) : path_(std::move(path)) {}
    ~RecordFile();
    RecordFile(const RecordFile&) = delete;
    RecordFile& operator=(const RecordFile&) = delete;

    int create(const std::string& block, int mode = 0);
    int open(int mode = open_mode::kNormal, std::string_view owner = {});
    int close();

    int insert(std::string_view record, int key = 0);
    int update(std::string_view record, int key = 0);
    int remove(int key = 0);

    /// A read; `key` is both the value looked for and, afterwards, the key buffer's content.
    int get(int operation, int keyNumber = 0, std::string_view keyValue = {});

    int position(std::uint32_t& position);
    int direct(std::uint32_t position, int keyNumber = 0, int bias = 0);
    int unlock(int keyNumber, std::uint32_t position = 0);
    int records(std::uint32_t& count);

    /// Every record in the key's order, by first and next.
    std::vector<std::string> walk(int keyNumber = 0);

    int call(int operation, std::string& data, int keyNumber = 0);

    std::string record;               ///< Of the last read.
    std::string key;                  ///< The key buffer after the last call.
    std::uint32_t bufferSize = 8192;  ///< Of the reads.
    PositionBlock block{};

private:
    std::string path_;
};

}  // namespace records::test
