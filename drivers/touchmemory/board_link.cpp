#include "drivers/touchmemory/board_link.h"

#include "platform/ports/io_ports.h"

#include <algorithm>
#include <chrono>
#include <numeric>
#include <thread>
#include <vector>

namespace tmreader {
namespace {

constexpr std::uint8_t kBusyBits = 0xC0;
constexpr std::uint8_t kErrorStatus = 0xFF;
constexpr int kStatusReads = 3000;
constexpr std::chrono::microseconds kSettlingTime{10};

unsigned sumOf(std::span<const std::uint8_t> bytes)
{
    return std::accumulate(bytes.begin(), bytes.end(), 0U);
}

}  // namespace

bool BoardLink::request(Command command, std::initializer_list<std::uint8_t> parameters,
                        std::span<const std::uint8_t> data) const
{
    std::vector<std::uint8_t> rest{static_cast<std::uint8_t>(command)};
    std::ranges::copy(parameters, std::back_inserter(rest));
    std::ranges::copy(data, std::back_inserter(rest));
    rest.push_back(static_cast<std::uint8_t>(kFrameMark + sumOf(rest)));

    return send(kFrameMark, Strobe::NewRequest) &&
           std::ranges::all_of(rest, [this](std::uint8_t byte) { return send(byte, Strobe::NextByte); });
}

bool BoardLink::receiveData(std::span<std::uint8_t> data) const
{
    const auto head = receiveHead();
    return head && receive(data) && receiveChecksum(kFrameMark + head->status + head->third + sumOf(data));
}

bool BoardLink::receiveConfirmation() const
{
    const auto head = receiveHead();
    return head && receiveChecksum(kFrameMark + head->status);
}

bool BoardLink::receive(std::span<std::uint8_t> bytes) const
{
    for (std::uint8_t& byte : bytes) {
        if (!strobe(Strobe::NextByte))
            return false;
        byte = platform::ioPorts().in(dataPort_);
    }
    return true;
}

bool BoardLink::strobe(Strobe kind) const
{
    platform::IoPorts& ports = platform::ioPorts();
    ports.out(controlPort_, static_cast<std::uint8_t>(kind));
    for (int read = 0; read < kStatusReads; ++read) {
        if ((ports.in(controlPort_)&kBusyBits) == 0) {
            std::this_thread::sleep_for(kSettlingTime);
            return true;
        }
    }
    return false;
}

bool BoardLink::send(std::uint8_t byte, Strobe kind) const
{
    platform::ioPorts().out(dataPort_, byte);
    return strobe(kind);
}

std::optional<BoardLink::AnswerHead> BoardLink::receiveHead() const
{
    std::uint8_t head[3]{};
    if (!receive(head) || head[0] != kFrameMark || head[1] == kErrorStatus)
        return std::nullopt;
    return AnswerHead{head[1], head[2]};
}

bool BoardLink::receiveChecksum(unsigned expected) const
{
    std::uint8_t checksum = 0;
    return receive({&checksum, 1}) && checksum == static_cast<std::uint8_t>(expected);
}

}  // namespace tmreader
