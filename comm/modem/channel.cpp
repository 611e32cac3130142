#include "comm/modem/channel.h"

#include "platform/os/encoding.h"
#include "platform/os/path_resolver.h"

#include <algorithm>
#include <thread>

namespace dialink {
namespace {

constexpr auto kSleepSlice = std::chrono::milliseconds(50);

}  // namespace

std::chrono::milliseconds SystemTimer::Deadline::left() const
{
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

std::string shownPath(std::string_view storedPath)
{
    return platform::dosFromUtf8(platform::resolvePath(storedPath).string());
}

void Channel::echo(std::uint8_t byte) const
{
    if (byte == '\b')
        print("\b \b");
    else
        print(std::string(1, static_cast<char>(byte)));
}

}  // namespace dialink
