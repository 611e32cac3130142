#include "comm/modem/line_driver.h"

#include "platform/os/encoding.h"
#include "platform/os/text_wait.h"

#include <algorithm>
#include <array>

namespace dialink {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

constexpr milliseconds kSerialReadWait = seconds(10);
constexpr milliseconds kTapiReadWait = seconds(50);
constexpr Centiseconds kTypingGap{5};
constexpr int kInitAttempts = 4;
constexpr int kOkWait = 3;

/// In this order; the first found wins. The sixth means that the line is missing.
constexpr std::array<std::string_view, 7> kDialReplies{"CONNECT",    "BUSY",       "ERROR",     "OK",
                                                       "NO CARRIER", "NO CARRIER", "NO CARRIER"};
constexpr std::size_t kConnectReply = 0;
constexpr std::size_t kNoLineReply = 5;
constexpr Centiseconds kReplyWait{12000};
constexpr Centiseconds kOnlineWait{2000};
constexpr Centiseconds kRedialPause{50};
constexpr int kRedialGrace = 5;

std::string statusText(tapi::CallStatus status, std::string_view detail)
{
    using tapi::CallStatus;
    switch (status) {
    case CallStatus::Failed:
        return "Ошибка соединения"_dos;
    case CallStatus::Idle:
        return "Подождите ..."_dos;
    case CallStatus::Dialling:
        return "Модем: "_dos + std::string(detail);
    case CallStatus::Connected:
        return "CONNECT";
    case CallStatus::Proceeding:
        return "Ожидаем ответ"_dos;
    case CallStatus::DiallingNumber:
        return "Набираем номер "_dos + std::string(detail);
    case CallStatus::Busy:
        return "BUSY";
    case CallStatus::Disconnected:
        return "DISCONNECTED";
    case CallStatus::Closed:
        return "Соединение закрыто"_dos;
    case CallStatus::Done:
        return "ОК"_dos;
    }
    return {};
}

}  // namespace

bool LineDriver::type(std::string_view text, Centiseconds gap)
{
    for (const char byte : text) {
        if (channel_.stopRequested() || !writeByte(static_cast<std::uint8_t>(byte)))
            return false;
        channel_.pause(gap);
    }
    return true;
}

bool LineDriver::initModem()
{
    const std::string command = expandControls(settings_.initString);
    for (int attempt = 0; attempt < kInitAttempts && !channel_.stopRequested(); ++attempt) {
        clearBuffer();
        if (type(command, kTypingGap) && waitFor(settings_.okReply, kOkWait))
            return true;
    }
    return false;
}

bool LineDriver::waitFor(std::string_view text, int seconds)
{
    const std::string_view texts[] = {text};
    return platform::waitForText(channel_.timer(), Centiseconds(seconds * 100), texts,
                                 {.read = [this](milliseconds wait) { return readByte(wait); },
                                  .stopped = [this] { return channel_.stopRequested(); },
                                  .down = [this] { return !isOnline(); },
                                  .heard = [this](std::uint8_t byte) { return echoed(byte); },
                                  .readSlice = readWait_})
        .has_value();
}

platform::HeardByte LineDriver::echoed(std::uint8_t byte) const
{
    channel_.echo(byte);
    return platform::HeardByte::Take;
}

void LineDriver::listen(int seconds)
{
    const auto deadline = channel_.timer().start(Centiseconds(seconds * 100));
    while (!deadline.expired() && !channel_.stopRequested() && isOnline())
        if (const auto byte = readByte(std::min(readWait_, std::max(deadline.left(), milliseconds(1)))))
            channel_.echo(*byte);
}

// Serial

SerialDriver::SerialDriver(const Channel& channel, const LineSettings& settings)
    : LineDriver(channel, settings, kSerialReadWait)
{}

int SerialDriver::open()
{
    close();
    const auto format = checkLineParams(settings_);
    const std::string device = serial::portDevice(settings_.port, settings_.portDevice);
    port_ = serial::SerialPort::open(device);
    // The path and the reason on lines of their own, for a long path fills the window's width.
    openFailure_ = port_ ? std::string()
                         : shownPath(device) + "\r\n" + platform::dosFromUtf8(serial::SerialPort::openError()) + "\r\n";
    if (!port_ || !format || !port_->configure(*format)) {
        port_.reset();
        return kOpenFailed;
    }
    // A pseudo-terminal has no modem signals; that is no reason to fail.
    port_->setDtr(true);
    port_->purge();
    online_ = false;
    return kOpened;
}

void SerialDriver::close()
{
    if (port_) {
        // The last words, such as the abort of a transfer, still go out.
        port_->finish();
        port_->setDtr(false);
        port_.reset();
    }
    online_ = false;
}

void SerialDriver::clearBuffer()
{
    if (port_)
        port_->purge();
}

bool SerialDriver::writeBlock(std::string_view bytes)
{
    return port_ && port_->write(bytes);
}

std::optional<std::uint8_t> SerialDriver::readByte(milliseconds wait)
{
    if (!port_)
        return std::nullopt;
    return port_->readByte(wait, [this] { return cancelled_ || channel_.stopRequested(); });
}

bool SerialDriver::isOnline()
{
    if (!port_ || port_->hungUp())
        return false;
    return !carrierAtConnect_ || port_->carrier().value_or(true);
}

int SerialDriver::dial(std::string_view number)
{
    const std::string command =
        expandControls(settings_.commandPrefix + settings_.dialString + std::string(number) + settings_.commandSuffix);
    for (int attempt = 0; attempt < settings_.redials && !channel_.stopRequested(); ++attempt) {
        if (!type(command, kTypingGap))
            return kNoCall;
        const auto reply =
            platform::waitForText(channel_.timer(), kReplyWait, kDialReplies,
                                  {.read = [this](milliseconds wait) { return readByte(wait); },
                                   .stopped = [this] { return channel_.stopRequested() || port_->hungUp(); },
                                   .heard = [this](std::uint8_t byte) { return echoed(byte); },
                                   .readSlice = readWait_});
        if (channel_.stopRequested())
            return kNoCall;
        if (reply == kConnectReply) {
            // The pause returns at once under a stop, so the wait must end with it.
            const auto online = channel_.timer().start(kOnlineWait);
            while (!channel_.stopRequested() && !port_->hungUp() && !online.expired() && port_->carrier() == false)
                channel_.pause(Centiseconds(10));
            if (channel_.stopRequested() || port_->hungUp() || port_->carrier() == false)
                return kNoCall;
            carrierAtConnect_ = port_->carrier().value_or(false);
            online_ = true;
            return kConnected;
        }
        if (reply == kNoLineReply)
            return kNoLine;
        channel_.pause(kRedialPause);
        listen(kRedialGrace);
    }
    return kNoCall;
}

// The system's modem layer

TapiDriver::TapiDriver(const Channel& channel, const LineSettings& settings)
    : LineDriver(channel, settings, kTapiReadWait),
      modem_([&channel](tapi::CallStatus status,
                        std::string_view detail) { channel.print(statusText(status, detail) + "\r\n"); },
             channel.timer())
{}

int TapiDriver::open()
{
    const auto modems = tapi::listModems(settings_.deviceName);
    device_ = modems.empty() ? std::string() : modems.front();
    online_ = false;
    return kOpened;
}

void TapiDriver::close()
{
    modem_.hangUp();
    online_ = false;
}

void TapiDriver::clearBuffer()
{
    if (auto* port = modem_.port())
        port->purge();
}

bool TapiDriver::writeBlock(std::string_view bytes)
{
    // A stop does not silence the line: the abort of a transfer still has to reach the other side. Those who type
    // text stop typing themselves.
    auto* port = modem_.port();
    return port && port->write(bytes);
}

std::optional<std::uint8_t> TapiDriver::readByte(milliseconds wait)
{
    auto* port = modem_.port();
    if (!port)
        return std::nullopt;
    return port->readByte(wait, [this] { return cancelled_ || channel_.stopRequested(); });
}

int TapiDriver::dial(std::string_view number)
{
    if (modem_.dial(device_, number) != tapi::DialResult::Connected)
        return kNoLine;
    online_ = true;
    return kConnected;
}

bool TapiDriver::isOnline()
{
    online_ = modem_.port() && !modem_.port()->hungUp();
    return online_;
}

void TapiDriver::cancel()
{
    cancelled_ = true;
    modem_.cancel();
}

std::unique_ptr<LineDriver> makeDriver(const Channel& channel, const LineSettings& settings)
{
    switch (static_cast<LineMode>(settings.mode)) {
    case LineMode::Serial:
        return std::make_unique<SerialDriver>(channel, settings);
    case LineMode::Tapi:
        return std::make_unique<TapiDriver>(channel, settings);
    }
    return nullptr;
}

}  // namespace dialink
