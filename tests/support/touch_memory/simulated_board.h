#pragma once

#include "platform/ports/io_ports.h"

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace test {

/// An RB-450 reader board that takes the place of the machine's ports while it lives.
class SimulatedBoard final : public platform::IoPorts {
public:
    using Frame = std::vector<std::uint8_t>;

    struct Chip {
        std::string number;
        std::string memory;  ///< reads as zeros past its end
    };

    SimulatedBoard() { platform::setIoPorts(this); }
    ~SimulatedBoard() override { platform::setIoPorts(nullptr); }

    std::uint8_t in(std::uint16_t port) override;
    void out(std::uint16_t port, std::uint8_t value) override;

    std::uint16_t base = 0x31E;
    Chip board{"\x01\x02\x12\x34", {}};
    std::optional<Chip> key;  ///< the key in the reader

    std::function<void(Frame&)> spoilAnswer;
    std::vector<Frame> requests;

private:
    Frame answerTo(const Frame& request);

    std::optional<std::uint8_t> written_;
    std::deque<std::uint8_t> answer_;
    bool answered_ = false;
    std::uint8_t shown_ = 0;
};

}  // namespace test
