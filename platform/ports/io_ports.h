#pragma once

#include <cstdint>

namespace platform {

/// The I/O ports of the machine, as a board's driver sees them.
class IoPorts {
public:
    virtual ~IoPorts() = default;

    virtual std::uint8_t in(std::uint16_t port) = 0;
    virtual void out(std::uint16_t port, std::uint8_t value) = 0;
};

/// The real ports, through /dev/port. A process without access to them sees an empty bus: every port reads 0xFF.
[[nodiscard]] IoPorts& ioPorts();

/// Puts a simulated board in their place; null brings the real ports back.
void setIoPorts(IoPorts* ports);

}  // namespace platform
