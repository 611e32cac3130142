#include "platform/tapi/modem.h"

#include "platform/os/text_wait.h"
#include "platform/tapi/port_log.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace tapi {
namespace {

constexpr serial::LineFormat kModemFormat{.baud = 115200};
constexpr auto kCommandWait = std::chrono::seconds(3);
constexpr auto kAnswerWait = std::chrono::seconds(60);
constexpr auto kReadSlice = std::chrono::milliseconds(200);
/// In this order, for the cases of the dial.
constexpr std::string_view kAnswers[] = {"CONNECT", "BUSY", "NO CARRIER", "NO DIALTONE", "NO ANSWER", "ERROR"};

}  // namespace

std::vector<std::string> listModems(std::string_view extra)
{
    std::vector<std::string> names;
    if (!extra.empty())
        names.emplace_back(extra);
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev", error)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("ttyUSB") || name.starts_with("ttyACM"))
            names.push_back(entry.path().string());
    }
    std::sort(names.begin() + (extra.empty() ? 0 : 1), names.end());
    return names;
}

void Modem::report(CallStatus status, std::string_view detail)
{
    if (status == status_)
        return;
    status_ = status;
    if (sink_)
        sink_(status, detail);
}

int Modem::await(std::span<const std::string_view> replies, std::chrono::seconds limit)
{
    const auto found = platform::waitForText(
        timer_, limit, replies,
        {.read =
             [this](std::chrono::milliseconds wait) { return port_->readByte(wait, [this] { return stop_.load(); }); },
         .stopped = [this] { return stop_.load(); },
         .down = [this] { return port_->hungUp(); },
         .readSlice = kReadSlice});
    return found ? static_cast<int>(*found) : -1;
}

bool Modem::command(std::string_view text, std::chrono::seconds limit)
{
    const std::string_view ok[] = {"OK"};
    return port_->write(std::string(text) + '\r') && await(ok, limit) == 0;
}

DialResult Modem::dial(std::string_view device, std::string_view number)
{
    hangUp();
    if (stop_)
        return DialResult::Stopped;
    if (number.empty() || device.empty())
        return DialResult::Failed;
    port_ = serial::SerialPort::open(device);
    if (!port_ || !configurePort()) {
        port_.reset();
        report(CallStatus::Failed);
        return DialResult::Failed;
    }
    port_->setDtr(true);
    port_->purge();
    report(CallStatus::Dialling, device);
    if (!command("ATZ", kCommandWait)) {
        hangUp();
        return stop_ ? DialResult::Stopped : DialResult::Failed;
    }

    report(CallStatus::DiallingNumber, number);
    if (!port_->write("ATDT" + std::string(number) + '\r')) {
        hangUp();
        return DialResult::Failed;
    }
    report(CallStatus::Proceeding);
    switch (await(kAnswers, kAnswerWait)) {
    case 0:
        // The rest of the CONNECT line is the speed, which nobody needs.
        report(CallStatus::Connected);
        return DialResult::Connected;
    case 1:
        report(CallStatus::Busy);
        hangUp();
        return DialResult::Busy;
    default:
        const bool stopped = stop_;
        report(CallStatus::Disconnected);
        hangUp();
        return stopped ? DialResult::Stopped : DialResult::Failed;
    }
}

bool Modem::configurePort()
{
    // Every connection leaves its port settings in the current folder; a log that cannot be written stops nothing.
    const bool applied = port_->configure(kModemFormat);
    const int error = errno;
    writePortLog(kPortLogName, kModemFormat);
    if (!applied)
        appendPortError(kPortLogName, error);
    return applied;
}

void Modem::hangUp()
{
    if (!port_)
        return;
    port_->finish();
    port_->setDtr(false);
    port_.reset();
    report(CallStatus::Closed);
}

}  // namespace tapi
