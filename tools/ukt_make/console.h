#pragma once

#include "platform/os/encoding.h"

#include <cstdio>

namespace ukt_make {

/// Texts are cp866; the console speaks UTF-8.
inline void say(std::string_view text)
{
    std::fputs(platform::toUtf8(text).c_str(), stdout);
    std::fflush(stdout);
}

enum ExitCode { kDone = 0, kBadUsage = 1, kFailed = 2 };

}  // namespace ukt_make
