/*
 * Writes log lines until one write fails, then drops the file for good.
 */
#include "comm/tcp/session_log.h"

#include "platform/os/log_line.h"

namespace tcplink {

void SessionLog::write(std::string_view message)
{
    if (file_ && !file_->write(platform::logLine("zbr", message)))
        file_.reset();
}

}  // namespace tcplink
