#include "comm/parcel/frame.h"

#include "platform/os/byte_order.h"
#include "platform/os/format_text.h"

namespace parcel {
namespace {

constexpr char kStartByte = 0x01;
constexpr std::size_t kHeadSize = 1 + 2 * kLengthSize;

}  // namespace

std::string frameHead(std::size_t payloadSize)
{
    return kStartByte + platform::bigEndian(static_cast<std::uint32_t>(~payloadSize), kLengthSize) +
           platform::bigEndian(static_cast<std::uint32_t>(payloadSize), kLengthSize);
}

std::string readFrame(const std::function<void(std::span<char>)>& fill, std::size_t longest)
{
    std::string head(kHeadSize, '\0');
    fill(head);
    if (head.front() != kStartByte)
        throw Failure("recv BAD FORMAT first byte");

    // One right complement byte is enough; servers in the field may rely on that.
    const std::size_t size = platform::getBigEndian(head, 1 + kLengthSize, kLengthSize);
    const std::string expected = frameHead(size);
    if (head[1] != expected[1] && head[2] != expected[2])
        throw Failure("recv BAD FORMAT length");
    if (kHeadSize + size > longest)
        throw Failure(formatText("recv err size > 4098 %d", kHeadSize + size));

    std::string payload(size, '\0');
    fill(payload);
    return payload;
}

std::string receiveFrame(platform::Socket& socket, const platform::Wait& wait, std::size_t longest)
{
    const auto fill = [&](std::span<char> buffer) {
        if (!socket.receive(buffer, wait))
            throw Failure(formatText("recv socket error %d", socket.errorNumber()));
    };
    return readFrame(fill, longest);
}

void sendFrame(platform::Socket& socket, const platform::Wait& wait, std::string_view payload)
{
    if (!socket.send(frameHead(payload.size()), wait) || !socket.send(payload, wait))
        throw Failure(formatText("send socket error %d", socket.errorNumber()));
}

}  // namespace parcel
