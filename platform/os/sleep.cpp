#include "platform/os/sleep.h"

#include "platform/os/file_error.h"

#include <thread>

namespace platform {
namespace {

// Short, because a busy neighbour leaves only brief gaps between its own turns.
constexpr std::chrono::microseconds kRetryPause{500};

}  // namespace

void sleepFor(std::chrono::microseconds duration)
{
    std::this_thread::sleep_for(duration);
}

bool retryWhileBusy(std::chrono::microseconds patience, const std::function<bool()>& attempt)
{
    for (; !attempt(); patience -= kRetryPause) {
        if (lastError() != FileError::Busy || patience.count() <= 0)
            return false;
        sleepFor(kRetryPause);
    }
    return true;
}

}  // namespace platform
