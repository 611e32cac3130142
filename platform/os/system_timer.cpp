/*
 * Measures waits against the clock in `hands_`; a pause gives the whole wait to a supplied sleep,
 * or else sleeps in slices so that `interrupted` is asked about every 50 ms.
 */
#include "platform/os/system_timer.h"

#include <algorithm>
#include <thread>

namespace platform {
namespace {

constexpr auto kSleepSlice = std::chrono::milliseconds(50);

}  // namespace

std::chrono::milliseconds SystemTimer::Deadline::left() const
{
    // Once the deadline has passed this gives 0, not a negative wait.
    return std::max(std::chrono::milliseconds(0),
                    std::chrono::duration_cast<std::chrono::milliseconds>(at_ - timer_->hands_.now()));
}

void SystemTimer::pause(Centiseconds duration, const std::function<bool()>& interrupted) const
{
    if (hands_.sleep) {
        hands_.sleep(duration);
        return;
    }
    const Deadline end = start(duration);
    while (!end.expired() && !(interrupted && interrupted()))
        std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(end.left(), kSleepSlice));
}

}  // namespace platform
