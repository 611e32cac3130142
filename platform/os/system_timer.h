#pragma once

// The clock of a session on a line: every wait has a deadline of its own, and pauses sleep. Tests give it other hands,
// so that a wait of minutes passes at once.

#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

/// Waits in centiseconds, as the line settings and the line count them.
using Centiseconds = std::chrono::duration<std::int64_t, std::centi>;

class SystemTimer {
public:
    struct Hands {
        std::function<std::chrono::steady_clock::time_point()> now = [] { return std::chrono::steady_clock::now(); };
        std::function<void(Centiseconds)> sleep;  ///< By default a real sleep.
    };

    class Deadline {
    public:
        [[nodiscard]] bool expired() const { return timer_->hands_.now() >= at_; }
        [[nodiscard]] std::chrono::milliseconds left() const;

    private:
        friend class SystemTimer;
        Deadline(const SystemTimer* timer, std::chrono::steady_clock::time_point at) : timer_(timer), at_(at) {}
        const SystemTimer* timer_;
        std::chrono::steady_clock::time_point at_;
    };

    SystemTimer() = default;
    explicit SystemTimer(Hands hands) : hands_(std::move(hands)) {}

    [[nodiscard]] Deadline start(Centiseconds duration) const { return {this, hands_.now() + duration}; }

    /// Sleeps, waking early when `interrupted` says so.
    void pause(Centiseconds duration, const std::function<bool()>& interrupted = {}) const;

private:
    Hands hands_;
};

}  // namespace platform
