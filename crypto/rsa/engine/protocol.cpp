/*
 * Turns times into text for the protocol: packet times in UTC, the present time as the platform
 * gives it. A time of 0 becomes ten blanks, as wide as a printed date.
 */
#include "crypto/rsa/engine/protocol.h"

#include "platform/os/log_line.h"

#include <ctime>

namespace rsa {
namespace {

constexpr std::string_view kNoDate = "          ";
constexpr std::time_t kHalfMinute = 30;

std::tm universalTime(std::time_t time)
{
    std::tm parts{};
    gmtime_r(&time, &parts);
    return parts;
}

std::string dateOf(const std::tm& parts)
{
    return formatText("%4d/%02d/%02d", parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday);
}

}  // namespace

std::string dateText(std::uint32_t time)
{
    return time == 0 ? std::string(kNoDate) : dateOf(universalTime(time));
}

std::string timeStampText(std::uint32_t time)
{
    if (time == 0)
        return std::string(kNoDate);
    // The seconds are cut off, so half a minute is added to round to the nearest minute: 12:59:45
    // prints as 13:00.
    const std::tm parts = universalTime(time + kHalfMinute);
    return formatText("%s %02d:%02d GMT", dateOf(parts), parts.tm_hour, parts.tm_min);
}

std::string nowText()
{
    return platform::timeStamp() + '\n';
}

}  // namespace rsa
