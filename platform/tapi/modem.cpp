#include "platform/tapi/modem.h"

#include "platform/tapi/port_log.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>

namespace tapi {
namespace {

constexpr serial::LineFormat kModemFormat{.baud = 115200};
constexpr auto kCommandWait = std::chrono::seconds(3);
constexpr auto kAnswerWait = std::chrono::seconds(60);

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

int Modem::await(const std::vector<std::string_view>& replies, std::chrono::seconds limit)
{
    std::string window;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!stop_ && std::chrono::steady_clock::now() < deadline) {
        const auto byte = port_->readByte(std::chrono::milliseconds(200), [this] { return stop_.load(); });
        if (!byte) {
            if (port_->hungUp())
                return -1;
            continue;
        }
        window += static_cast<char>(*byte);
        for (std::size_t i = 0; i < replies.size(); ++i)
            if (window.find(replies[i]) != window.npos)
                return static_cast<int>(i);
        constexpr std::size_t kLongestReply = 64;
        if (window.size() > kLongestReply)
            window.erase(0, window.size() - kLongestReply);
    }
    return -1;
}

bool Modem::command(std::string_view text, std::chrono::seconds limit)
{
    return port_->write(std::string(text) + '\r') && await({"OK"}, limit) == 0;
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
    switch (await({"CONNECT", "BUSY", "NO CARRIER", "NO DIALTONE", "NO ANSWER", "ERROR"}, kAnswerWait)) {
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
