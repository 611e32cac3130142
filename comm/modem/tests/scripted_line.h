/*
 * Lets line code run against prepared input without a real port or real waiting: reads consume the
 * given bytes, writes collect in written, and timeouts pass on a simulated clock.
 */
#pragma once

#include "comm/modem/line_driver.h"

#include <deque>

namespace test {

/// A line whose far end is a list of bytes, on a clock that moves only when the line waits.
class ScriptedLine final : public dialink::LineDriver {
public:
    ScriptedLine(dialink::Channel& channel, const dialink::LineSettings& settings, std::string input)
        : LineDriver(channel, settings, std::chrono::seconds(10)), input_(input.begin(), input.end())
    {
        // The callbacks hold this, so the channel must not use its timer after the line is gone.
        channel.setTimer(dialink::SystemTimer(
            {.now = [this] { return now_; }, .sleep = [this](dialink::Centiseconds pause) { now_ += pause; }}));
    }

    int open() override { return kOpened; }
    void close() override { online = false; }
    void clearBuffer() override {}
    bool writeBlock(std::string_view bytes) override
    {
        written += bytes;
        return online;
    }
    std::optional<std::uint8_t> readByte(std::chrono::milliseconds wait) override
    {
        // A byte at hand costs no time; with none left, the whole wait passes at once, so a
        // 10-second timeout ends without delay.
        if (input_.empty()) {
            now_ += wait;
            return std::nullopt;
        }
        const auto byte = static_cast<std::uint8_t>(input_.front());
        input_.pop_front();
        return byte;
    }
    int dial(std::string_view) override { return kConnected; }
    bool isOnline() override { return online; }
    void cancel() override {}

    std::string written;
    bool online = true;

private:
    std::deque<char> input_;
    std::chrono::steady_clock::time_point now_{};
};

}  // namespace test
