#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>

namespace tmreader {

/// Opens every request and every answer.
inline constexpr std::uint8_t kFrameMark = 27;

enum class Command : std::uint8_t {
    BoardNumber = 0,
    KeyNumber = 3,
    ReadBoard = 4,
    ReadKey = 5,
    WriteBoard = 6,
    WriteKey = 7,
    BlockBoard = 8,
};

/// Frames to and from an RB-450 board; see docs/formats/touch-memory.md. False means a timeout or a bad answer.
class BoardLink {
public:
    explicit BoardLink(std::uint16_t base) : dataPort_(base), controlPort_(base + 1) {}

    [[nodiscard]] bool request(Command command, std::initializer_list<std::uint8_t> parameters = {},
                               std::span<const std::uint8_t> data = {}) const;

    /// The answer to a read. What arrived before a failure stays in `data`.
    [[nodiscard]] bool receiveData(std::span<std::uint8_t> data) const;

    /// The answer to a write.
    [[nodiscard]] bool receiveConfirmation() const;

    /// Bytes as they come, unchecked.
    [[nodiscard]] bool receive(std::span<std::uint8_t> bytes) const;

private:
    enum class Strobe : std::uint8_t { NextByte = 1, NewRequest = 3 };

    struct AnswerHead {
        std::uint8_t status;
        std::uint8_t third;
    };

    bool strobe(Strobe kind) const;
    bool send(std::uint8_t byte, Strobe kind) const;
    std::optional<AnswerHead> receiveHead() const;
    bool receiveChecksum(unsigned expected) const;

    std::uint16_t dataPort_;
    std::uint16_t controlPort_;
};

}  // namespace tmreader
