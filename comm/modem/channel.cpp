#include "comm/modem/channel.h"

#include "platform/os/encoding.h"
#include "platform/os/path_resolver.h"

namespace dialink {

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
