#pragma once

#include "platform/os/encoding.h"

#include <cstdio>
#include <string>

namespace ukt_make {

/// Texts are cp866; the console speaks UTF-8.
inline void say(std::string_view text)
{
    std::fputs(platform::toUtf8(text).c_str(), stdout);
    std::fflush(stdout);
}

/// A cp866 message about a text as the user typed it, in UTF-8, which cp866 may lack.
inline void sayAbout(std::string_view pattern, std::string_view typed)
{
    const std::string text = platform::toUtf8(pattern);
    const std::size_t at = text.find("%s");
    std::fputs((text.substr(0, at) + std::string(typed) + text.substr(at + 2)).c_str(), stdout);
    std::fflush(stdout);
}

/// Said when a step's input is missing, with the file's name.
inline constexpr std::string_view kNoInput = "Не найден входной файл %s\n"_dos;

enum ExitCode { kDone = 0, kBadUsage = 1, kFailed = 2 };

}  // namespace ukt_make
