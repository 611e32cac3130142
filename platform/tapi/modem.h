#pragma once

// The modems of this computer, and one call at a time over one of them. The modem is told what to do in AT
// commands; the data then moves over the port that a connected call hands over.

#include "platform/os/system_timer.h"
#include "platform/serial/serial_port.h"

#include <atomic>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace tapi {

/// Where a call stands; the numbers are those that the session window is told.
enum class CallStatus {
    Failed = 0,
    Idle = 1,
    Dialling = 4,  ///< With the device's name.
    Connected = 5,
    Proceeding = 6,
    DiallingNumber = 7,  ///< With the number.
    Busy = 8,
    Disconnected = 9,
    Closed = 10,
    Done = 11,
};

enum class DialResult { Connected = 0, Stopped = 1, Busy = 2, Failed = 3 };

/// The serial devices that may have a modem behind them, by name; `extra` comes first when it is there.
[[nodiscard]] std::vector<std::string> listModems(std::string_view extra = {});

class Modem {
public:
    using StatusSink = std::function<void(CallStatus status, std::string_view detail)>;

    /// Every wait of a call runs on `timer`, the session's, which must outlive the modem.
    Modem(StatusSink sink, const platform::SystemTimer& timer) : sink_(std::move(sink)), timer_(timer) {}

    /// Opens the device, resets the modem and dials. Reports every change of status.
    [[nodiscard]] DialResult dial(std::string_view device, std::string_view number);

    /// The port of the connected call, until hangUp().
    [[nodiscard]] serial::SerialPort* port() { return port_ ? &*port_ : nullptr; }

    /// Ends the call and releases the port.
    void hangUp();

    /// From any thread: a dial in progress gives up, and so does one that had not begun yet. A modem serves one call.
    void cancel() { stop_ = true; }

private:
    void report(CallStatus status, std::string_view detail = {});
    /// Which of the texts the modem answered, or -1.
    [[nodiscard]] int await(std::span<const std::string_view> replies, std::chrono::seconds limit);
    [[nodiscard]] bool configurePort();
    [[nodiscard]] bool command(std::string_view text, std::chrono::seconds limit);

    StatusSink sink_;
    const platform::SystemTimer& timer_;
    std::optional<serial::SerialPort> port_;
    std::atomic<bool> stop_ = false;
    CallStatus status_ = CallStatus::Idle;
};

}  // namespace tapi
