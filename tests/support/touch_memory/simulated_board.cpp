/*
 * Simulates a reader board behind two ports, data at base and control at base + 1. A byte written
 * to base waits until a control write moves it into the current request. A control write with no
 * byte waiting fetches the next answer byte, which in() then shows at base. The first such fetch
 * ends the request and has answerTo() build the answer from one of the chips.
 */
#include "tests/support/touch_memory/simulated_board.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace test {
namespace {

constexpr std::uint8_t kMark = 27;
constexpr std::uint8_t kNewRequest = 3;
constexpr std::size_t kHeadSize = 5;

// The order matters: commands from ReadBoard (4) on carry an address, and those from WriteBoard
// (6) on, except Block, write.
enum Command { BoardNumber = 0, KeyNumber = 3, ReadBoard, ReadKey, WriteBoard, WriteKey, Block };

std::uint8_t sumOf(const SimulatedBoard::Frame& frame, std::size_t count)
{
    return static_cast<std::uint8_t>(std::accumulate(frame.begin(), frame.begin() + count, 0));
}

}  // namespace

std::uint8_t SimulatedBoard::in(std::uint16_t port)
{
    if (port == base)
        return shown_;
    return port == base + 1 ? 0 : 0xFF;
}

void SimulatedBoard::out(std::uint16_t port, std::uint8_t value)
{
    if (port == base)
        written_ = value;
    if (port != base + 1)
        return;

    // This must come before any other control write, since the code below uses requests.back().
    if (value == kNewRequest) {
        requests.emplace_back();
        answered_ = false;
    }
    if (const auto byte = std::exchange(written_, std::nullopt))
        return requests.back().push_back(*byte);

    if (!std::exchange(answered_, true)) {
        Frame answer = answerTo(requests.back());
        if (spoilAnswer)
            spoilAnswer(answer);
        answer_.assign(answer.begin(), answer.end());
    }
    // Once the answer is used up, the port goes on showing its last byte.
    if (!answer_.empty()) {
        shown_ = answer_.front();
        answer_.pop_front();
    }
}

SimulatedBoard::Frame SimulatedBoard::answerTo(const Frame& request)
{
    const int command = request.at(1);
    const bool toKey = command == KeyNumber || command == ReadKey || command == WriteKey;
    // The last byte must be the sum of those before it, modulo 256: after 27 and 0 it is 27.
    if (request.back() != sumOf(request, request.size() - 1) || (toKey && !key))
        return {kMark, 0xFF, 0};
    if (command == Block)
        return Frame(8);

    Chip& chip = toKey ? *key : board;
    std::string data = chip.number;
    if (command >= ReadBoard) {
        // Low byte first: 0x20 and 0x01 give address 0x120.
        const std::size_t address = request.at(2) | request.at(3) << 8;
        const std::size_t count = request.at(4);
        // Growing the memory first, for reads too, keeps the copy and substr within range.
        chip.memory.resize(std::max(chip.memory.size(), address + count));
        if (command >= WriteBoard) {
            std::copy_n(request.begin() + kHeadSize, count, chip.memory.begin() + address);
            return {kMark, 1, 0x55, kMark + 1};
        }
        data = chip.memory.substr(address, count);
    }

    Frame answer{kMark, 1, 0x55};
    std::ranges::copy(data, std::back_inserter(answer));
    // For the board's default number the sum is 27 + 1 + 85 + 73 = 186.
    answer.push_back(sumOf(answer, answer.size()));
    return answer;
}

}  // namespace test
