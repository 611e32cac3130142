#pragma once

#include <string>
#include <string_view>

namespace platform {

/// The local time as the logs write it: "Mon Dec 28 09:05:03 2026".
[[nodiscard]] std::string timeStamp();

/// One line of a log: the time stamp, the source and the text, as "time source:\ttext\r\n".
[[nodiscard]] std::string logLine(std::string_view source, std::string_view text);

}  // namespace platform
