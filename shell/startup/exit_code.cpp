#include "shell/startup/exit_code.h"

#include "platform/os/encoding.h"

#include <cstdio>

namespace shell {

ExitCode fail(ExitCode code, std::string_view reason)
{
    std::fprintf(stderr, "frontdesk: %s\n", platform::toUtf8(reason).c_str());
    return code;
}

}  // namespace shell
