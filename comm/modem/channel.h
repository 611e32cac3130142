#pragma once

// What every part of a modem run shares: the session window's callbacks and the clock.

#include "contracts/transport.h"
#include "platform/os/system_timer.h"

#include <functional>

namespace dialink {

using platform::Centiseconds;
using platform::SystemTimer;

/// A stored path as the system spells it, for the session window and the boxes.
[[nodiscard]] std::string shownPath(std::string_view storedPath);

/// The module's side of the session window. The user's wishes come only through the channel state: a request for the
/// next channel ends the current call alone, and the state is working again once the next attempt has begun.
class Channel {
public:
    explicit Channel(const contracts::SeansBlock& block) : block_(block) {}

    void print(std::string_view text) const
    {
        if (text.empty())
            return;
        atLineStart_ = text.ends_with('\n');
        if (block_.print)
            block_.print(text);
    }
    /// Goes to the start of a new line, unless the window is there already.
    void startLine() const
    {
        if (!atLineStart_)
            print("\r\n");
    }
    /// Shows a byte from the line: a backspace rubs out.
    void echo(std::uint8_t byte) const;

    [[nodiscard]] contracts::ChannelState state() const
    {
        return block_.state ? block_.state() : contracts::ChannelState::Working;
    }
    [[nodiscard]] bool stopRequested() const { return state() != contracts::ChannelState::Working; }
    [[nodiscard]] bool skipRequested() const { return block_.skip && block_.skip(); }

    [[nodiscard]] const contracts::SeansBlock& block() const { return block_; }
    [[nodiscard]] const SystemTimer& timer() const { return timer_; }
    void setTimer(SystemTimer timer) { timer_ = std::move(timer); }

    /// A wait of its own, woken by a stop.
    void pause(Centiseconds duration) const
    {
        timer_.pause(duration, [this] { return stopRequested(); });
    }

private:
    const contracts::SeansBlock& block_;
    SystemTimer timer_;
    mutable bool atLineStart_ = true;
};

}  // namespace dialink
