#pragma once

// TCP over IPv4. Every wait is made of short slices, so that it can be called off.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

struct Wait {
    std::chrono::milliseconds patience;  ///< How long the peer may make no progress.
    std::function<bool()> isCalledOff;   ///< Asked before every step; may be empty.
};

inline constexpr std::uint32_t kAnyAddress = 0;
inline constexpr std::uint32_t kLoopbackAddress = 0x7F000001;

struct Endpoint {
    std::uint32_t address = kAnyAddress;
    std::uint16_t port = 0;
};

/// Takes a host name or a dotted address. A name that is unknown gives an address that nothing can connect to, and so
/// does a wait that ends early. Nothing when the host is known but has no IPv4 address.
[[nodiscard]] std::optional<std::uint32_t> resolveHost(std::string_view host, const Wait& wait);

class Socket {
public:
    /// Small writes leave at once instead of waiting for an acknowledgement.
    [[nodiscard]] static std::optional<Socket> open();

    Socket(Socket&& other) noexcept;
    Socket& operator=(Socket&& other) noexcept;
    ~Socket();

    [[nodiscard]] bool bind(Endpoint local);
    [[nodiscard]] bool connect(Endpoint peer, const Wait& wait);

    /// Binds, also to a port that was in use a moment ago, and starts to take connections.
    [[nodiscard]] bool listen(Endpoint local);
    [[nodiscard]] std::optional<Socket> accept(const Wait& wait);
    [[nodiscard]] std::uint16_t localPort() const;

    // Both are false unless every byte was transferred.
    [[nodiscard]] bool send(std::string_view bytes, const Wait& wait);
    [[nodiscard]] bool receive(std::span<char> buffer, const Wait& wait);

    /// In both directions.
    bool shutdown();

    /// The system's number for the latest failure: ECANCELED when called off, ETIMEDOUT when the patience ran out,
    /// and 0 when the peer closed the connection.
    [[nodiscard]] int errorNumber() const { return error_; }

private:
    explicit Socket(int descriptor);
    bool fail(int error);
    bool awaitReady(short events, const Wait& wait);

    int descriptor_;
    int error_ = 0;
};

}  // namespace platform
