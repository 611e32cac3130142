#pragma once

// A serial line: a COM port, a USB modem or a pseudo-terminal. It belongs to the thread that opened it; only
// `interrupt` may come from another.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace serial {

enum class Parity { None, Odd, Even };

struct LineFormat {
    long baud = 19200;  ///< Any rate, the odd ones such as 14400 or 56000 too.
    int dataBits = 8;   ///< 7 or 8.
    int stopBits = 1;   ///< 1 or 2.
    Parity parity = Parity::None;
    bool xonXoff = false;
    bool rtsCts = false;  ///< Linux has no DTR/DSR flow; it is not offered.
};

/// Gives a device a second name, a stored path, in place of whatever had that name. False when that failed.
[[nodiscard]] bool nameDevice(std::string_view device, std::string_view name);

/// "Com3" is /dev/ttyS2 unless the user named another device for the port.
[[nodiscard]] std::string portDevice(int comNumber, std::string_view namedDevice = {});

class SerialPort {
public:
    /// A stored path, without waiting for carrier. Nothing when the device cannot be opened; `openError()` tells why.
    [[nodiscard]] static std::optional<SerialPort> open(std::string_view device);
    [[nodiscard]] static std::string openError();

    /// The far end of a new pseudo-terminal; `lineName` gets the device that a client opens as its port.
    [[nodiscard]] static std::optional<SerialPort> openPseudoTerminal(std::string& lineName);

    SerialPort(SerialPort&& other) noexcept;
    SerialPort& operator=(SerialPort&& other) noexcept;
    ~SerialPort();

    /// False when the device refused the format.
    [[nodiscard]] bool configure(const LineFormat& format);

    /// Data terminal ready. A line without modem signals, such as a pseudo-terminal, ignores it and gives false.
    bool setDtr(bool on);

    /// Carrier detect; nothing on a line without modem signals.
    [[nodiscard]] std::optional<bool> carrier() const;

    /// Once the far end has hung up, the line stays down.
    [[nodiscard]] bool hungUp() const { return hungUp_; }

    /// Throws away what was received and not read, and what was written and not sent.
    void purge();

    /// Waits until what was written has gone out, then throws away what was received and not read.
    void finish();

    /// The next byte, or nothing when none came within `wait`, the line went down or `stop` said so.
    [[nodiscard]] std::optional<std::uint8_t> readByte(std::chrono::milliseconds wait,
                                                       const std::function<bool()>& stop = {});

    /// All that has come already and was not read, without waiting; valid until the next read.
    [[nodiscard]] std::string_view takeBuffered()
    {
        const std::string_view buffered = std::string_view(input_).substr(consumed_, filled_ - consumed_);
        consumed_ = filled_;
        return buffered;
    }

    /// The first of the lines that has something to read, or that went down; nothing when `wait` passed first.
    [[nodiscard]] static std::optional<std::size_t> awaitInput(std::initializer_list<SerialPort*> lines,
                                                               std::chrono::milliseconds wait);

    /// False unless every byte went out within `limit`.
    [[nodiscard]] bool write(std::string_view bytes, std::chrono::milliseconds limit = std::chrono::seconds(5));

private:
    explicit SerialPort(int descriptor) : descriptor_(descriptor) {}
    [[nodiscard]] bool fill(std::chrono::milliseconds wait, const std::function<bool()>& stop);

    int descriptor_ = -1;
    bool hungUp_ = false;
    std::string input_;  ///< Its first filled_ bytes came with the last read.
    std::size_t filled_ = 0;
    std::size_t consumed_ = 0;
};

}  // namespace serial
