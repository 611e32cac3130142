/*
 * Reaches the ports through `/dev/port`, where the offset in the file is the port number, unless a
 * replacement has been set.
 */
#include "platform/ports/io_ports.h"

#include <fcntl.h>
#include <tuple>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::uint8_t kEmptyBus = 0xFF;

class SystemPorts final : public IoPorts {
public:
    ~SystemPorts() override
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }

    std::uint8_t in(std::uint16_t port) override
    {
        std::uint8_t value = 0;
        // Without access the descriptor is -1, `pread` fails and the port reads as empty.
        return ::pread(descriptor_, &value, 1, port) == 1 ? value : kEmptyBus;
    }

    // A byte that is lost shows as a board that never becomes ready.
    void out(std::uint16_t port, std::uint8_t value) override { std::ignore = ::pwrite(descriptor_, &value, 1, port); }

private:
    const int descriptor_ = ::open("/dev/port", O_RDWR | O_CLOEXEC);
};

// Not owned: whoever sets it keeps it alive until it is replaced.
IoPorts* replacement = nullptr;

}  // namespace

IoPorts& ioPorts()
{
    if (replacement)
        return *replacement;
    // The device is opened at the first call that finds no replacement.
    static SystemPorts ports;
    return ports;
}

void setIoPorts(IoPorts* ports)
{
    replacement = ports;
}

}  // namespace platform
