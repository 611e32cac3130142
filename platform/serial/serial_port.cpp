#include "platform/serial/serial_port.h"

#include "platform/os/path_resolver.h"

// termios2 lets a line run at any rate; it cannot be mixed with <termios.h>.
#include <algorithm>
#include <asm/ioctls.h>
#include <asm/termios.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <poll.h>
#include <unistd.h>
#include <utility>
#include <vector>

extern "C" int ioctl(int descriptor, unsigned long request, ...);

namespace serial {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

/// How often a wait looks at its stop condition.
constexpr milliseconds kStopPoll{50};
constexpr std::size_t kReadChunk = 65536;

thread_local int lastOpenError = 0;

}  // namespace

bool nameDevice(std::string_view device, std::string_view name)
{
    const std::filesystem::path link = platform::resolvePath(name);
    std::filesystem::path temporary = link;
    temporary += ".new";
    std::error_code error;
    std::filesystem::remove(temporary, error);
    std::filesystem::create_symlink(std::string(device), temporary, error);
    if (!error)
        std::filesystem::rename(temporary, link, error);
    return !error;
}

std::string portDevice(int comNumber, std::string_view namedDevice)
{
    if (!namedDevice.empty())
        return std::string(namedDevice);
    return "/dev/ttyS" + std::to_string(comNumber - 1);
}

std::optional<SerialPort> SerialPort::open(std::string_view device)
{
    const int descriptor = ::open(platform::resolvePath(device).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        lastOpenError = errno;
        return std::nullopt;
    }
    return SerialPort(descriptor);
}

std::optional<SerialPort> SerialPort::openPseudoTerminal(std::string& lineName)
{
    const int descriptor = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    char name[128] = {};
    if (descriptor < 0 || ::grantpt(descriptor) != 0 || ::unlockpt(descriptor) != 0 ||
        ::ptsname_r(descriptor, name, sizeof name) != 0) {
        lastOpenError = errno;
        if (descriptor >= 0)
            ::close(descriptor);
        return std::nullopt;
    }
    lineName = name;
    return SerialPort(descriptor);
}

std::string SerialPort::openError()
{
    return std::strerror(lastOpenError);
}

SerialPort::SerialPort(SerialPort&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), hungUp_(other.hungUp_), input_(std::move(other.input_)),
      filled_(std::exchange(other.filled_, 0)), consumed_(std::exchange(other.consumed_, 0))
{}

SerialPort& SerialPort::operator=(SerialPort&& other) noexcept
{
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        hungUp_ = other.hungUp_;
        input_ = std::move(other.input_);
        filled_ = std::exchange(other.filled_, 0);
        consumed_ = std::exchange(other.consumed_, 0);
    }
    return *this;
}

SerialPort::~SerialPort()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

bool SerialPort::configure(const LineFormat& format)
{
    termios2 settings{};
    if (ioctl(descriptor_, TCGETS2, &settings) != 0)
        return false;
    settings.c_iflag = IGNBRK | (format.xonXoff ? IXON | IXOFF : 0);
    settings.c_oflag = 0;
    settings.c_lflag = 0;
    settings.c_cflag = CREAD | CLOCAL | BOTHER | (format.dataBits == 7 ? CS7 : CS8) |
                       (format.stopBits == 2 ? CSTOPB : 0) | (format.rtsCts ? CRTSCTS : 0);
    if (format.parity != Parity::None)
        settings.c_cflag |= PARENB | (format.parity == Parity::Odd ? PARODD : 0);
    settings.c_cflag |= HUPCL;
    settings.c_ispeed = settings.c_ospeed = static_cast<speed_t>(format.baud);
    settings.c_cc[VMIN] = 1;
    settings.c_cc[VTIME] = 0;
    return ioctl(descriptor_, TCSETS2, &settings) == 0;
}

bool SerialPort::setDtr(bool on)
{
    const int bit = TIOCM_DTR;
    return ioctl(descriptor_, on ? TIOCMBIS : TIOCMBIC, &bit) == 0;
}

std::optional<bool> SerialPort::carrier() const
{
    int bits = 0;
    if (ioctl(descriptor_, TIOCMGET, &bits) != 0)
        return std::nullopt;
    return (bits & TIOCM_CAR) != 0;
}

void SerialPort::purge()
{
    ioctl(descriptor_, TCFLSH, TCIOFLUSH);
    filled_ = consumed_ = 0;
}

void SerialPort::finish()
{
    ioctl(descriptor_, TCSBRK, 1);
    ioctl(descriptor_, TCFLSH, TCIFLUSH);
    filled_ = consumed_ = 0;
}

bool SerialPort::fill(milliseconds wait, const std::function<bool()>& stop)
{
    // The buffer is made once: filling it anew for every read would cost more than the read.
    if (input_.size() != kReadChunk)
        input_.resize(kReadChunk);
    const auto deadline = Clock::now() + wait;
    while (!hungUp_) {
        // What has come is taken at once; the line is watched only when nothing has, which saves a call for every
        // block of a file that streams in.
        const ssize_t got = ::read(descriptor_, input_.data(), input_.size());
        filled_ = got > 0 ? static_cast<std::size_t>(got) : 0;
        consumed_ = 0;
        if (got > 0)
            return true;
        if (got == 0 || (errno != EAGAIN && errno != EINTR)) {
            hungUp_ = true;
            break;
        }
        // What has come is read even after a stop.
        if ((stop && stop()) || Clock::now() >= deadline)
            return false;
        const auto left = std::max(milliseconds(0), std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
        pollfd watch{descriptor_, POLLIN, 0};
        if (::poll(&watch, 1, static_cast<int>(std::min(left, kStopPoll).count())) < 0 && errno != EINTR)
            return false;
        if ((watch.revents & (POLLHUP | POLLERR | POLLNVAL)) && !(watch.revents & POLLIN))
            hungUp_ = true;
    }
    return false;
}

std::optional<std::uint8_t> SerialPort::readByte(milliseconds wait, const std::function<bool()>& stop)
{
    if (consumed_ >= filled_ && !fill(wait, stop))
        return std::nullopt;
    return static_cast<std::uint8_t>(input_[consumed_++]);
}

std::optional<std::size_t> SerialPort::awaitInput(std::initializer_list<SerialPort*> lines, milliseconds wait)
{
    std::vector<pollfd> watches;
    for (const SerialPort* line : lines) {
        if (line->consumed_ < line->filled_ || line->hungUp_)
            return watches.size();
        watches.push_back({line->descriptor_, POLLIN, 0});
    }
    if (::poll(watches.data(), watches.size(), static_cast<int>(wait.count())) <= 0)
        return std::nullopt;
    for (std::size_t i = 0; i < watches.size(); ++i)
        if (watches[i].revents != 0)
            return i;
    return std::nullopt;
}

bool SerialPort::write(std::string_view bytes, milliseconds limit)
{
    const auto deadline = Clock::now() + limit;
    while (!bytes.empty() && !hungUp_) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(written));
            continue;
        }
        if (written < 0 && errno != EAGAIN && errno != EINTR) {
            hungUp_ = errno == EIO;
            return false;
        }
        const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
        if (left.count() < 0)
            return false;
        pollfd watch{descriptor_, POLLOUT, 0};
        ::poll(&watch, 1, static_cast<int>(left.count()) + 1);
        if (watch.revents & (POLLHUP | POLLERR))
            hungUp_ = true;
    }
    return bytes.empty();
}

}  // namespace serial
