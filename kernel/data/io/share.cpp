/*
 * Opens, locks and unlocks files according to one switch for the whole process. While it is off,
 * files are opened without denying others, and lock requests succeed without touching the file.
 */
#include "kernel/data/io/share.h"

#include "platform/os/sleep.h"

#include <atomic>

namespace core {
namespace {

constexpr std::chrono::microseconds kDelayUnit{200};
// 50 units of 200 microseconds make 10 milliseconds.
constexpr auto kRetryPause = 50 * kDelayUnit;
constexpr int kOpenRetries = 10;

std::atomic<bool> shareMode = false;

}  // namespace

void setShareMode(bool on)
{
    shareMode = on;
}

bool getShareMode()
{
    return shareMode;
}

std::optional<platform::File> openShare(std::string_view path, platform::Access access, ShareType type,
                                        platform::Create create)
{
    const auto deny = shareMode && type == ShareType::Exclusive ? platform::Deny::All : platform::Deny::None;
    // The patience is 10 pauses, 100 milliseconds in all.
    return platform::File::open(
        path, {.access = access, .create = create, .deny = deny, .patience = kOpenRetries * kRetryPause});
}

void closeShare(std::optional<platform::File>& file)
{
    file.reset();
}

bool lockShare(platform::File& file, std::int64_t offset, std::int64_t length, int retries)
{
    // Here the caller sets the limit: 3 retries allow 30 milliseconds.
    return !shareMode || platform::retryWhileBusy(retries * kRetryPause, [&] { return file.tryLock(offset, length); });
}

bool unlockShare(platform::File& file, std::int64_t offset, std::int64_t length)
{
    // Keep the mode unchanged between a lock and its unlock, as nothing is released while it is
    // off.
    return !shareMode || file.unlock(offset, length);
}

void sys_delay(int units)
{
    platform::sleepFor(units * kDelayUnit);
}

}  // namespace core
