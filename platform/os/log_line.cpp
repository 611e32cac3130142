#include "platform/os/log_line.h"

#include "platform/os/format_text.h"

#include <ctime>

namespace platform {
namespace {

constexpr std::size_t kTimeTextSize = 26;  // ctime's, with its line end and the terminating zero

}  // namespace

std::string timeStamp()
{
    const std::time_t now = std::time(nullptr);
    char text[kTimeTextSize]{};
    ctime_r(&now, text);
    std::string stamp(text);
    if (stamp.ends_with('\n'))
        stamp.pop_back();
    return stamp;
}

std::string logLine(std::string_view source, std::string_view text)
{
    return formatText("%s %s:\t%s\r\n", timeStamp(), source, text);
}

}  // namespace platform
