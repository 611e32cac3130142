#include "platform/os/socket.h"

#include "platform/os/encoding.h"

#include <future>
#include <thread>

#include <netdb.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <unistd.h>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::chrono::milliseconds kSlice{50};
constexpr int kSocketFlags = SOCK_NONBLOCK | SOCK_CLOEXEC;

/// Repeats a step that waits for one slice until it succeeds. Gives 0, or why the wait ended.
int waitInSlices(const Wait& wait, const std::function<bool()>& step)
{
    for (const auto deadline = Clock::now() + wait.patience;;) {
        if (wait.isCalledOff && wait.isCalledOff())
            return ECANCELED;
        if (step())
            return 0;
        if (Clock::now() >= deadline)
            return ETIMEDOUT;
    }
}

std::optional<std::uint32_t> lookUp(const std::string& host)
{
    const addrinfo hints{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
    addrinfo* found = nullptr;
    const int error = getaddrinfo(host.c_str(), nullptr, &hints, &found);
    if (error == EAI_ADDRFAMILY || error == EAI_NODATA)
        return std::nullopt;
    if (error != 0)
        return INADDR_NONE;
    const std::uint32_t address = ntohl(reinterpret_cast<const sockaddr_in*>(found->ai_addr)->sin_addr.s_addr);
    freeaddrinfo(found);
    return address;
}

sockaddr_in systemAddress(Endpoint endpoint)
{
    return {.sin_family = AF_INET, .sin_port = htons(endpoint.port), .sin_addr = {htonl(endpoint.address)}};
}

void turnOn(int descriptor, int level, int option)
{
    const int on = 1;
    setsockopt(descriptor, level, option, &on, sizeof on);
}

bool mayRetry()
{
    return errno == EAGAIN || errno == EINTR;
}

}  // namespace

std::optional<std::uint32_t> resolveHost(std::string_view host, const Wait& wait)
{
    // A lookup cannot be interrupted, only left behind.
    std::packaged_task lookup([name = toUtf8(host)] { return lookUp(name); });
    auto result = lookup.get_future();
    std::thread worker(std::move(lookup));
    if (waitInSlices(wait, [&] { return result.wait_for(kSlice) == std::future_status::ready; }) != 0) {
        worker.detach();
        return INADDR_NONE;
    }
    worker.join();
    return result.get();
}

std::optional<Socket> Socket::open()
{
    const int descriptor = socket(AF_INET, SOCK_STREAM | kSocketFlags, 0);
    return descriptor < 0 ? std::nullopt : std::optional(Socket(descriptor));
}

Socket::Socket(int descriptor) : descriptor_(descriptor)
{
    turnOn(descriptor_, IPPROTO_TCP, TCP_NODELAY);
}

Socket::Socket(Socket&& other) noexcept : descriptor_(std::exchange(other.descriptor_, -1)), error_(other.error_) {}

Socket& Socket::operator=(Socket&& other) noexcept
{
    std::swap(descriptor_, other.descriptor_);
    error_ = other.error_;
    return *this;
}

Socket::~Socket()
{
    if (descriptor_ >= 0)
        close(descriptor_);
}

bool Socket::bind(Endpoint local)
{
    const sockaddr_in address = systemAddress(local);
    return ::bind(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 || fail(errno);
}

bool Socket::connect(Endpoint peer, const Wait& wait)
{
    const sockaddr_in address = systemAddress(peer);
    if (::connect(descriptor_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
        return true;
    if (errno != EINPROGRESS)
        return fail(errno);
    if (!awaitReady(POLLOUT, wait))
        return false;

    int error = 0;
    socklen_t size = sizeof error;
    if (getsockopt(descriptor_, SOL_SOCKET, SO_ERROR, &error, &size) != 0)
        return fail(errno);
    return error == 0 || fail(error);
}

bool Socket::listen(Endpoint local)
{
    turnOn(descriptor_, SOL_SOCKET, SO_REUSEADDR);
    return bind(local) && (::listen(descriptor_, SOMAXCONN) == 0 || fail(errno));
}

std::optional<Socket> Socket::accept(const Wait& wait)
{
    if (!awaitReady(POLLIN, wait))
        return std::nullopt;
    const int descriptor = accept4(descriptor_, nullptr, nullptr, kSocketFlags);
    return descriptor >= 0 || fail(errno) ? std::optional(Socket(descriptor)) : std::nullopt;
}

std::uint16_t Socket::localPort() const
{
    sockaddr_in address{};
    socklen_t size = sizeof address;
    getsockname(descriptor_, reinterpret_cast<sockaddr*>(&address), &size);
    return ntohs(address.sin_port);
}

bool Socket::send(std::string_view bytes, const Wait& wait)
{
    while (!bytes.empty() && awaitReady(POLLOUT, wait)) {
        const ssize_t count = ::send(descriptor_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (count >= 0)
            bytes.remove_prefix(count);
        else if (!mayRetry())
            return fail(errno);
    }
    return bytes.empty();
}

bool Socket::receive(std::span<char> buffer, const Wait& wait)
{
    while (!buffer.empty() && awaitReady(POLLIN, wait)) {
        // A peer that writes a frame in two pieces holds back the second until the first is acknowledged.
        turnOn(descriptor_, IPPROTO_TCP, TCP_QUICKACK);
        const ssize_t count = recv(descriptor_, buffer.data(), buffer.size(), 0);
        if (count > 0)
            buffer = buffer.subspan(count);
        else if (count == 0 || !mayRetry())
            return fail(count == 0 ? 0 : errno);
    }
    return buffer.empty();
}

bool Socket::shutdown()
{
    return ::shutdown(descriptor_, SHUT_RDWR) == 0 || fail(errno);
}

bool Socket::fail(int error)
{
    error_ = error;
    return false;
}

bool Socket::awaitReady(short events, const Wait& wait)
{
    pollfd watched{.fd = descriptor_, .events = events};
    const int error = waitInSlices(wait, [&] { return poll(&watched, 1, kSlice.count()) > 0; });
    return error == 0 || fail(error);
}

}  // namespace platform
