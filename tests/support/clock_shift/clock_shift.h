#pragma once

// Moves the clocks that a program measures waits by, so that a test need not sit through a wait that no setting
// shortens. A program that the test starts while a ClockShift lives has bin/clock_shift.so preloaded, which stands
// in for the system's clock_gettime: its monotonic clocks (CLOCK_MONOTONIC and its raw, coarse and boot-time kin)
// read as they are until the test calls jump(), and that much later from then on. The time of day is not moved.
//
// What a jump reaches: std::chrono::steady_clock, Qt's timers and QElapsedTimer, and every deadline a library works
// out from the monotonic clock, all of which read it through clock_gettime; and the waits of std::condition_variable,
// whose deadline is moved back for the kernel, which measures it by its own clock. What it does not reach: the other
// waits that the kernel measures against a deadline (QWaitCondition, a timed lock or semaphore, a future's timed
// wait) last the jump longer. Relative waits (poll, nanosleep, sleep_for) last what they ask.

#include <chrono>
#include <optional>
#include <string>

namespace test {

class ClockShift {
public:
    /// Puts the library and the name of its signal in this process's environment, which a program started from now
    /// on inherits. Start the program from the thread that made this, before other threads read the environment.
    ClockShift();
    /// Takes them out again.
    ~ClockShift();
    ClockShift(const ClockShift&) = delete;
    ClockShift& operator=(const ClockShift&) = delete;

    /// The program's monotonic clocks go on by `by` at once; it sees the jump within a few milliseconds, at its next
    /// reading of the clock. One jump per program.
    void jump(std::chrono::seconds by) const;

private:
    std::string signal_;  ///< A file, absent until the jump, that holds the jump in seconds.
    std::string folder_;
    std::optional<std::string> sanitizerOptions_;  ///< as they were before
};

}  // namespace test
