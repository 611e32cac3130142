/*
 * Reads and overwrites a string at one position, letting writes extend it.
 */
#include "kernel/data/io/memory_device.h"

namespace core {

std::int64_t MemoryDevice::seek(std::int64_t offset, Whence whence, Transfer)
{
    const std::int64_t size = std::ssize(bytes_);
    const std::int64_t target = offset + (whence == Whence::Start ? 0 : whence == Whence::Current ? tell() : size);
    if (target < 0 || target > size)
        return -1;
    position_ = target;
    atEnd_ = false;
    return target;
}

std::int64_t MemoryDevice::readBlock(std::span<char> buffer, Transfer)
{
    return readThroughPeek(buffer);
}

bool MemoryDevice::writeBlock(std::string_view bytes)
{
    // Bytes are overwritten first and the rest is appended: "abcd" at position 3 becomes "abcXY"
    // after writing "XY".
    bytes_.replace(position_, bytes.size(), bytes);
    position_ += bytes.size();
    return true;
}

bool MemoryDevice::resume()
{
    bytes_.resize(position_);
    return true;
}

std::string_view MemoryDevice::peek()
{
    // Taking the last byte does not set this; the next peek() does.
    atEnd_ = position_ == bytes_.size();
    return std::string_view(bytes_).substr(position_);
}

}  // namespace core
