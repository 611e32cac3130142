#include "comm/tcp/session_log.h"

#include "kernel/data/text/text.h"
#include "platform/os/format_text.h"

#include <ctime>

namespace tcplink {

void SessionLog::write(std::string_view message)
{
    constexpr std::size_t kTimeTextSize = 26;
    char moment[kTimeTextSize]{};
    const std::time_t now = std::time(nullptr);
    ctime_r(&now, moment);
    if (file_ && !file_->write(formatText("%s zbr:\t%s\r\n", core::delLineEnd(moment), message)))
        file_.reset();
}

}  // namespace tcplink
