// Preloaded into a program by test::ClockShift (clock_shift.h): the system's clock_gettime, with the monotonic clocks
// moved on by the jump that the test writes into the file named by FRONTDESK_TEST_CLOCK_JUMP.

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <dlfcn.h>
#include <fcntl.h>
#include <pthread.h>
#include <time.h>
#include <unistd.h>

namespace {

using ClockGetTime = int (*)(clockid_t, timespec*);
using ClockWait = int (*)(pthread_cond_t*, pthread_mutex_t*, clockid_t, const timespec*);

constexpr std::int64_t kNanosecondsPerSecond = 1'000'000'000;
/// How often, at most, the file is looked for: opening it at every reading of the clock would slow the program.
constexpr std::int64_t kLookEvery = 5'000'000;

template <class Function>
Function systemFunction(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

std::atomic<std::int64_t> jumped{0};  ///< Nanoseconds; 0 until the jump has been read.
std::atomic<std::int64_t> lookedAt{0};

bool isMonotonic(clockid_t clock)
{
    return clock == CLOCK_MONOTONIC || clock == CLOCK_MONOTONIC_RAW || clock == CLOCK_MONOTONIC_COARSE ||
           clock == CLOCK_BOOTTIME;
}

/// The jump in seconds, as the file holds it; 0 while there is none. Only calls that do not read a clock.
std::int64_t readJump()
{
    const char* signal = std::getenv("FRONTDESK_TEST_CLOCK_JUMP");
    if (signal == nullptr)
        return 0;
    const int file = ::open(signal, O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return 0;
    char text[32] = {};
    const ssize_t got = ::read(file, text, sizeof text - 1);
    ::close(file);
    return got > 0 ? std::strtoll(text, nullptr, 10) : 0;
}

void shift(timespec& time, std::int64_t nanoseconds)
{
    std::int64_t total = time.tv_sec * kNanosecondsPerSecond + time.tv_nsec + nanoseconds;
    time.tv_sec = static_cast<time_t>(total / kNanosecondsPerSecond);
    time.tv_nsec = static_cast<long>(total % kNanosecondsPerSecond);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int clock_gettime(clockid_t clock, timespec* time) noexcept
{
    static const auto system = systemFunction<ClockGetTime>("clock_gettime");
    const int result = system(clock, time);
    if (result != 0 || !isMonotonic(clock))
        return result;
    std::int64_t by = jumped.load(std::memory_order_relaxed);
    if (by == 0) {
        const std::int64_t now = time->tv_sec * kNanosecondsPerSecond + time->tv_nsec;
        std::int64_t last = lookedAt.load(std::memory_order_relaxed);
        if (now - last >= kLookEvery && lookedAt.compare_exchange_strong(last, now)) {
            // The file never goes away again, so a look that found it is never undone by one that came too soon.
            if (const std::int64_t read = readJump() * kNanosecondsPerSecond; read != 0) {
                std::int64_t none = 0;
                jumped.compare_exchange_strong(none, read);
                by = jumped.load(std::memory_order_relaxed);
            }
        }
    }
    if (by != 0)
        shift(*time, by);
    return 0;
}

// A deadline worked out from the moved clock is moved back for the kernel, which measures it by its own: the wait
// then lasts what was asked. std::condition_variable and QWaitCondition wait through this.
extern "C" __attribute__((visibility("default"))) int
pthread_cond_clockwait(pthread_cond_t* condition, pthread_mutex_t* mutex, clockid_t clock, const timespec* deadline)
{
    static const auto system = systemFunction<ClockWait>("pthread_cond_clockwait");
    const std::int64_t by = jumped.load(std::memory_order_relaxed);
    if (by == 0 || !isMonotonic(clock))
        return system(condition, mutex, clock, deadline);
    timespec kernels = *deadline;
    shift(kernels, -by);
    return system(condition, mutex, clock, &kernels);
}
