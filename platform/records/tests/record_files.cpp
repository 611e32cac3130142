/*
 * Gives the tests short calls over BTRCALL and builds the byte blocks it takes. A RecordFile keeps
 * the position block that open() fills and later operations work through, together with a key
 * buffer reused from call to call. Each method returns the status of the call, and the reading
 * ones leave their result in `record`. create() comes before open(), and the destructor closes the
 * file.
 */
#include "platform/records/tests/record_files.h"

namespace records::test {

// Lowest byte first: 300 in two bytes is 44, 1. Higher bytes that do not fit are dropped, and a
// negative value keeps its two's complement form.
std::string littleEndian(std::int64_t value, std::size_t size)
{
    std::string bytes;
    for (std::size_t index = 0; index < size; ++index, value >>= 8)
        bytes.push_back(static_cast<char>(value & 0xFF));
    return bytes;
}

std::uint32_t littleNumber(std::string_view bytes)
{
    std::uint32_t value = 0;
    // Reads four bytes at most, from the highest down, so 44, 1 gives 300; an empty view gives 0.
    for (std::size_t index = std::min<std::size_t>(bytes.size(), 4); index-- > 0;)
        value = value << 8 | static_cast<unsigned char>(bytes[index]);
    return value;
}

// A transaction belongs to no single file, so an empty position block is passed.
int transaction(int operation)
{
    PositionBlock none{};
    std::uint32_t length = 0;
    return BTRCALL(operation, none, nullptr, length, nullptr, 0, 0);
}

// Makes a record of 16 bytes: the name in 12, filled with spaces or cut, then the number in 4.
// "row1" gets eight spaces.
std::string entry(std::string_view name, std::int32_t number)
{
    std::string record(name);
    record.resize(12, ' ');
    return record + littleEndian(number, 4);
}

std::string creationBlock(int recordLength, const std::vector<SegmentSpec>& segments, int fileFlags, int pageSize)
{
    // Counts keys, not segments: three segments of which the first is joined to the second make
    // two keys.
    int keys = 0;
    for (const SegmentSpec& segment : segments)
        keys += segment.lastOfKey ? 1 : 0;
    // The head takes 16 bytes and each segment 16 more, so two segments give a block of 48.
    std::string block = littleEndian(recordLength, 2) + littleEndian(pageSize, 2) + littleEndian(keys, 2) +
                        std::string(4, '\0') + littleEndian(fileFlags, 2) + std::string(4, '\0');
    for (const SegmentSpec& segment : segments) {
        // A segment that does not end its key is marked as continued by the next one, so the order
        // of `segments` matters.
        const int flags = segment.flags | key_flag::kExtendedType | (segment.lastOfKey ? 0 : key_flag::kSegmented);
        block += littleEndian(segment.position, 2) + littleEndian(segment.length, 2) + littleEndian(flags, 2) +
                 std::string(4, '\0') + static_cast<char>(segment.type) + std::string(5, '\0');
    }
    return block;
}

RecordFile::~RecordFile()
{
    close();
}

// Sends `data` and brings back in it what the call returned.
int RecordFile::call(int operation, std::string& data, int keyNumber)
{
    std::uint32_t length = static_cast<std::uint32_t>(data.size());
    // The call is told that the key buffer has 255 bytes, so it must have them. What an earlier
    // call left in it is kept.
    key.resize(255);
    const int result =
        BTRCALL(operation, block, data.data(), length, key.data(), 255, static_cast<std::int8_t>(keyNumber));
    // The length returned may exceed the buffer; the smaller of the two keeps resize() from adding
    // bytes that were never received.
    data.resize(std::min<std::size_t>(length, data.size()));
    return result;
}

int RecordFile::create(const std::string& spec, int mode)
{
    std::string data = spec;
    // The path travels in the key buffer, and the zeros that fill it up end the name.
    key = path_;
    key.resize(255);
    // A block of its own, so that creating does not disturb `block`.
    PositionBlock scratch{};
    std::uint32_t length = static_cast<std::uint32_t>(data.size());
    return BTRCALL(op::kCreate, scratch, data.data(), length, key.data(), 255, static_cast<std::int8_t>(mode));
}

int RecordFile::open(int mode, std::string_view owner)
{
    std::string data(owner);
    // An owner name is sent with a closing zero; without an owner the data length stays 0.
    if (!data.empty())
        data.push_back('\0');
    key = path_;
    key.resize(255);
    std::uint32_t length = static_cast<std::uint32_t>(data.size());
    return BTRCALL(op::kOpen, block, data.data(), length, key.data(), 255, static_cast<std::int8_t>(mode));
}

int RecordFile::close()
{
    std::uint32_t length = 0;
    return BTRCALL(op::kClose, block, nullptr, length, nullptr, 0, 0);
}

int RecordFile::insert(std::string_view record, int keyNumber)
{
    std::string data(record);
    const int result = call(op::kInsert, data, keyNumber);
    // Takes the data as the call left it, also when the insert failed.
    this->record = data;
    return result;
}

// Changes the record that an earlier get made current, and leaves `record` as it was.
int RecordFile::update(std::string_view record, int keyNumber)
{
    std::string data(record);
    return call(op::kUpdate, data, keyNumber);
}

int RecordFile::remove(int keyNumber)
{
    std::string data(bufferSize, '\0');
    return call(op::kDelete, data, keyNumber);
}

int RecordFile::get(int operation, int keyNumber, std::string_view keyValue)
{
    std::string data(bufferSize, '\0');
    // Without a key value the buffer stays as the last call left it, which is what a get-next goes
    // on from.
    if (!keyValue.empty()) {
        key = std::string(keyValue);
        key.resize(255);
    }
    std::uint32_t length = bufferSize;
    key.resize(255);
    const int result =
        BTRCALL(operation, block, data.data(), length, key.data(), 255, static_cast<std::int8_t>(keyNumber));
    // Emptied on failure, so that the record of an earlier call is not taken for this one's.
    record = result == status::kOk ? data.substr(0, length) : std::string();
    return result;
}

int RecordFile::position(std::uint32_t& position)
{
    std::string data(4, '\0');
    const int result = call(op::kGetPosition, data, 0);
    position = result == status::kOk ? littleNumber(data) : 0;
    return result;
}

int RecordFile::direct(std::uint32_t position, int keyNumber, int bias)
{
    // The position goes in the first four bytes of the same buffer that the record comes back in,
    // so bufferSize must be at least 4.
    std::string data = littleEndian(position, 4) + std::string(bufferSize - 4, '\0');
    std::uint32_t length = bufferSize;
    key.resize(255);
    // `bias` is added to the operation number.
    const int result = BTRCALL(op::kGetDirect + bias, block, data.data(), length, key.data(), 255,
                               static_cast<std::int8_t>(keyNumber));
    record = result == status::kOk ? data.substr(0, length) : std::string();
    return result;
}

int RecordFile::unlock(int keyNumber, std::uint32_t position)
{
    std::string data = littleEndian(position, 4);
    return call(op::kUnlock, data, keyNumber);
}

int RecordFile::records(std::uint32_t& count)
{
    std::string data(16 * 119 + 32, '\0');
    const int result = call(op::kStat, data, 0);
    // The count is the four bytes at offset 6 of the answer; on failure it is set to 0.
    count = result == status::kOk ? littleNumber(std::string_view(data).substr(6, 4)) : 0;
    return result;
}

std::vector<std::string> RecordFile::walk(int keyNumber)
{
    std::vector<std::string> found;
    // Stops at any status but kOk and does not report which; contentsOf() makes its own loop for
    // that reason. Afterwards `record` is empty.
    for (int result = get(op::kGetFirst, keyNumber); result == status::kOk; result = get(op::kGetNext, keyNumber))
        found.push_back(record);
    return found;
}

}  // namespace records::test
