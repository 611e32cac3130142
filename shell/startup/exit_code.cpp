/*
 * Writes messages to the standard error as UTF-8, and pairs them with the exit code to return.
 */
#include "shell/startup/exit_code.h"

#include "platform/os/encoding.h"

#include <cstdio>

namespace shell {

void report(std::string_view text)
{
    std::fprintf(stderr, "frontdesk: %s\n", platform::toUtf8(text).c_str());
}

ExitCode fail(ExitCode code, std::string_view reason)
{
    report(reason);
    return code;
}

}  // namespace shell
