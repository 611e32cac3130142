#pragma once

// A line to the bank's host: a modem that this module drives with AT commands on a serial port, or one that the
// system's modem layer dials. A driver serves one attempt and belongs to the session's thread; only cancel() may
// come from the interface thread, and it only sets a flag.

#include "comm/modem/channel.h"
#include "comm/modem/settings.h"
#include "platform/os/text_wait.h"
#include "platform/tapi/modem.h"

#include <atomic>
#include <memory>

namespace dialink {

class LineDriver {
public:
    LineDriver(const Channel& channel, const LineSettings& settings, std::chrono::milliseconds readWait)
        : channel_(channel), settings_(settings), readWait_(readWait)
    {}
    virtual ~LineDriver() = default;
    LineDriver(const LineDriver&) = delete;
    LineDriver& operator=(const LineDriver&) = delete;

    enum OpenResult { kOpened = 0, kOpenFailed = 1, kSystemError = 2 };
    [[nodiscard]] virtual int open() = 0;
    /// Hangs up and closes the line.
    virtual void close() = 0;

    /// True when the modem answered the init string, or when the system's modem layer looks after it.
    [[nodiscard]] virtual bool initModem();

    virtual void clearBuffer() = 0;
    /// Writes under a stop too, so that the last words of an exchange go out.
    [[nodiscard]] virtual bool writeBlock(std::string_view bytes) = 0;
    [[nodiscard]] bool writeByte(std::uint8_t byte)
    {
        const char single = static_cast<char>(byte);
        return writeBlock({&single, 1});
    }

    /// The next byte within `wait`; nothing on a stop request too.
    [[nodiscard]] virtual std::optional<std::uint8_t> readByte(std::chrono::milliseconds wait) = 0;
    [[nodiscard]] std::optional<std::uint8_t> readByte() { return readByte(readWait_); }

    /// What has come already and was not read; it never waits. Valid until the next read.
    [[nodiscard]] virtual std::string_view takeBuffered() { return {}; }

    /// Why open() failed, for the user: the device and the system's reason. Empty when there is nothing to add.
    [[nodiscard]] const std::string& openFailure() const { return openFailure_; }

    /// True once the text arrived within the time; every byte is shown.
    [[nodiscard]] bool waitFor(std::string_view text, int seconds);

    enum DialResult { kConnected = 1, kNoCall = 0, kNoLine = -1 };
    [[nodiscard]] virtual int dial(std::string_view number) = 0;

    [[nodiscard]] virtual bool isOnline() = 0;
    virtual void cancel() = 0;

    [[nodiscard]] const Channel& channel() const { return channel_; }

protected:
    /// Writes the text a byte at a time, as a modem that echoes it wants; a stop ends the typing.
    [[nodiscard]] bool type(std::string_view text, Centiseconds gap);
    /// Shows what comes for a while.
    void listen(int seconds);
    /// Shows a byte that a wait for a text heard, and has the wait look at it.
    platform::HeardByte echoed(std::uint8_t byte) const;

    const Channel& channel_;
    const LineSettings& settings_;
    std::chrono::milliseconds readWait_;
    bool online_ = false;
    std::atomic<bool> cancelled_ = false;
    std::string openFailure_;
};

/// Mode 0: AT commands over a serial port.
class SerialDriver final : public LineDriver {
public:
    SerialDriver(const Channel& channel, const LineSettings& settings);
    ~SerialDriver() override { close(); }

    int open() override;
    void close() override;
    void clearBuffer() override;
    bool writeBlock(std::string_view bytes) override;
    std::optional<std::uint8_t> readByte(std::chrono::milliseconds wait) override;
    std::string_view takeBuffered() override { return port_ ? port_->takeBuffered() : std::string_view(); }
    int dial(std::string_view number) override;
    bool isOnline() override;
    void cancel() override { cancelled_ = true; }

private:
    std::optional<serial::SerialPort> port_;
    bool carrierAtConnect_ = false;
};

/// Mode 1: the system's modem layer dials and hands over the port.
class TapiDriver final : public LineDriver {
public:
    TapiDriver(const Channel& channel, const LineSettings& settings);
    ~TapiDriver() override { close(); }

    int open() override;
    void close() override;
    bool initModem() override { return true; }
    void clearBuffer() override;
    bool writeBlock(std::string_view bytes) override;
    std::optional<std::uint8_t> readByte(std::chrono::milliseconds wait) override;
    std::string_view takeBuffered() override
    {
        return modem_.port() ? modem_.port()->takeBuffered() : std::string_view();
    }
    int dial(std::string_view number) override;
    bool isOnline() override;
    void cancel() override;

private:
    tapi::Modem modem_;
    std::string device_;
};

[[nodiscard]] std::unique_ptr<LineDriver> makeDriver(const Channel& channel, const LineSettings& settings);

}  // namespace dialink
