/*
 * Builds characters, lines and blocks on the peek() and skip() of the derived device. Loops take
 * what peek() shows, skip it and peek again, until an empty view means the end.
 */
#include "kernel/data/io/io_device.h"

#include "platform/os/byte_order.h"

#include <algorithm>

namespace core {

std::optional<char> IO_DEVICE::getChar()
{
    const std::string_view bytes = peek();
    if (bytes.empty())
        return std::nullopt;
    skip(1);
    return bytes.front();
}

std::optional<std::string> IO_DEVICE::readLine(std::size_t maxLength)
{
    std::string_view bytes = peek();
    if (bytes.empty())
        return std::nullopt;
    if (bytes.front() == '\0') {
        // The zero byte is consumed, so the next call starts behind it.
        skip(1);
        return std::nullopt;
    }

    std::string line;
    for (; !bytes.empty(); bytes = peek()) {
        const auto stop = std::ranges::find_if(bytes, [](char c) { return c == '\n' || c == '\r' || c == '\0'; });
        const auto length = static_cast<std::size_t>(stop - bytes.begin());
        // The line never exceeds maxLength, so the subtraction cannot wrap. Once it is full,
        // nothing is added but skipping goes on.
        line += bytes.substr(0, std::min(length, maxLength - line.size()));
        // The terminator is skipped too, unless the view ended before one was found.
        skip(std::min(length + 1, bytes.size()));
        // A CR is dropped and the line continues: "ab\rcd\n" gives "abcd".
        if (stop != bytes.end() && *stop != '\r')
            break;
    }
    return line;
}

bool IO_DEVICE::writeLine(std::string_view text)
{
    return writeBlock(std::string(text) + "\r\n");
}

std::int64_t IO_DEVICE::readThroughPeek(std::span<char> buffer)
{
    std::size_t done = 0;
    while (done < buffer.size()) {
        const std::size_t count = peek().copy(&buffer[done], buffer.size() - done);
        if (count == 0)
            break;
        skip(count);
        done += count;
    }
    return static_cast<std::int64_t>(done);
}

std::optional<std::int16_t> GetShort(IO_DEVICE& device)
{
    char bytes[2];
    // A single leftover byte is consumed but gives no value.
    if (device.readBlock(bytes) != std::ssize(bytes))
        return std::nullopt;
    return static_cast<std::int16_t>(platform::getLittleEndian({bytes, sizeof bytes}, 0, sizeof bytes));
}

bool PutShort(std::int16_t value, IO_DEVICE& device)
{
    return device.writeBlock(platform::littleEndian(value, sizeof value));
}

}  // namespace core
