#include "platform/os/random.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <sys/random.h>
#include <unistd.h>

namespace platform {

void fillRandom(std::span<std::byte> buffer)
{
    while (!buffer.empty()) {
        const auto count = TEMP_FAILURE_RETRY(getrandom(buffer.data(), buffer.size(), 0));
        if (count < 0) {
            std::perror("getrandom");
            std::abort();
        }
        buffer = buffer.subspan(count);
    }
}

std::string randomBytes(std::size_t count)
{
    std::string bytes(count, '\0');
    fillRandom(std::as_writable_bytes(std::span(bytes)));
    return bytes;
}

}  // namespace platform
