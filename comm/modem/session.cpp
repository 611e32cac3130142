#include "comm/modem/session.h"

#include "comm/modem/exchange.h"
#include "comm/modem/zinda/zinda.h"
#include "platform/os/format_text.h"
#include "platform/ui/ui_thread.h"
#include "view/messages.h"

namespace dialink {
namespace {

using contracts::ChannelState;

/// The hex header of the host's ZRQINIT: the exchange begins.
constexpr std::string_view kTransferStart = "**\x18"
                                            "B00";

/// From the dialling to the start of the exchange, in an unattended run.
constexpr Centiseconds kExchangeTimer{12000};
/// How long the terminal phase reads before it looks at the clock and the user's wishes again.
constexpr std::chrono::milliseconds kTerminalSlice{1000};
constexpr Centiseconds kBeforeLogin{45};
constexpr Centiseconds kBetweenAttempts{100};
constexpr int kPromptWait = 10;
constexpr std::size_t kLongestTyped = 99;

enum CallResult {
    kCallReady = 0,
    kNextNumber = 1,
    kOpenFailed = -1,
    kSystemError = -2,
    kBadParameters = -3,
    kStopped = -4,
    kModemSilent = -5,
    kScriptError = -6,
    kScriptRefused = -7,
};

enum EnterResult { kEntered = 1, kNotEntered = 0, kEnterStopped = -13, kTransferNotStarted = -14 };

class Call {
public:
    Call(Channel& channel, LineDriver& driver, const RunSettings& run, std::string_view login,
         std::string_view password)
        : channel_(channel), driver_(driver), settings_(run.line), unattended_(run.unattended), login_(login),
          password_(password)
    {}

    int connect(const PhoneEntry& entry)
    {
        if (!checkLineParams(settings_))
            return kBadParameters;
        channel_.print("\033[0m\033[2J");
        channel_.print("\033[1m                       Modem Communication Module v2.10\033[0m\r\n\r\n");
        if (const int opened = driver_.open(); opened != LineDriver::kOpened)
            return opened == LineDriver::kSystemError ? kSystemError : kOpenFailed;
        channel_.print("\033[32mИнициализируем модем...\r\n\033[0m"_dos);
        if (!driver_.initModem()) {
            driver_.close();
            return kModemSilent;
        }
        const int entered = enter(entry);
        if (entered == kEntered)
            return kCallReady;
        driver_.close();
        if (channel_.stopRequested())
            return kStopped;
        if (entered == kTransferNotStarted)
            return kTransferNotStarted;
        return entered == kScriptError || entered == kScriptRefused ? entered : kNextNumber;
    }

private:
    /// Nothing is typed for a call that the user has left: least of all the password.
    bool type(std::string_view bytes) { return !channel_.stopRequested() && driver_.writeBlock(bytes); }
    bool typeLine(std::string_view text) { return type(std::string(text.substr(0, kLongestTyped)) + '\r'); }

    bool answerPrompts()
    {
        channel_.pause(kBeforeLogin);
        return type("\r\r") && driver_.waitFor("ogin", kPromptWait) && typeLine(login_) &&
               driver_.waitFor("ssword", kPromptWait) && typeLine(password_);
    }

    int enter(const PhoneEntry& entry)
    {
        const SystemTimer::Deadline transferDue = channel_.timer().start(kExchangeTimer);
        if (settings_.mode == static_cast<int>(LineMode::Serial))
            channel_.print("\033[32m\r\nНабираем номер "_dos + entry.number + "\r\n\033[0m");
        if (driver_.dial(entry.number) != LineDriver::kConnected)
            return kNotEntered;
        if (entry.script.empty()) {
            if (!answerPrompts())
                return kNotEntered;
        } else if (const int script = zinda::runScript(driver_, entry.script, login_, password_);
                   script != zinda::kGoOn) {
            return script == zinda::kFailed ? kScriptRefused : kScriptError;
        }
        return awaitTransfer(transferDue);
    }

    /// The terminal phase: what the host says is shown until it starts the exchange. Bytes that may begin the
    /// exchange's header are held back, and shown only when they turn out to be text: the header is no text. A
    /// user can leave a host that never starts; an unattended run gives up when the call's timer runs out.
    int awaitTransfer(const SystemTimer::Deadline& due)
    {
        std::string held;
        for (;;) {
            if (const auto byte = driver_.readByte(kTerminalSlice)) {
                held += static_cast<char>(*byte);
                for (; !kTransferStart.starts_with(held); held.erase(0, 1))
                    channel_.echo(static_cast<std::uint8_t>(held.front()));
                if (held == kTransferStart)
                    return kEntered;
            } else if (!driver_.isOnline()) {
                return kNotEntered;
            }
            // A host that keeps talking holds the call no longer than a silent one.
            if (channel_.stopRequested())
                return kEnterStopped;
            if (unattended_ && due.expired())
                return kTransferNotStarted;
        }
    }

    Channel& channel_;
    LineDriver& driver_;
    const LineSettings& settings_;
    bool unattended_;
    std::string_view login_;
    std::string_view password_;
};

/// Lets the interface thread cancel the driver while it lives, and not a moment longer, even when an attempt throws.
class ServedDriver {
public:
    ServedDriver(const std::function<void(LineDriver*)>& current, LineDriver& driver) : current_(current)
    {
        current_(&driver);
    }
    ~ServedDriver() { current_(nullptr); }
    ServedDriver(const ServedDriver&) = delete;
    ServedDriver& operator=(const ServedDriver&) = delete;

private:
    const std::function<void(LineDriver*)>& current_;
};

/// The message of a failed call; empty for none.
std::string callFailure(int result)
{
    switch (result) {
    case kOpenFailed:
        return "Ошибка открытия соединения."_dos;
    case kSystemError:
        return "Ошибка системной инициализации."_dos;
    case kBadParameters:
        return "Плохие параметры инициализации."_dos;
    case kModemSilent:
        return "Ошибка в параметрах или модем выключен."_dos;
    default:
        return {};
    }
}

std::string exchangeFailure(ExchangeResult result)
{
    switch (result) {
    case ExchangeResult::Ended:
    case ExchangeResult::Stopped:
    case ExchangeResult::CarrierLost:
    case ExchangeResult::Failed:
        return {};
    case ExchangeResult::BadParameters:
        return "Плохие параметры инициализации"_dos;
    case ExchangeResult::NoTimer:
        return "Ошибка системной инициализации"_dos;
    }
    return formatText("(%d) Неизвестная ошибка"_dos, static_cast<int>(result));
}

}  // namespace

void showError(std::string_view text)
{
    const std::string copy(text);
    ui::runOnUiThread([&] { wxf::wxfErrorMessage(copy); });
}

bool modemSession(Channel& channel, const RunSettings& settings, std::string_view login, std::string_view password,
                  std::function<void(LineDriver*)> current)
{
    std::size_t entry = 0;
    for (;;) {
        channel.print(contracts::kAttemptMarker);
        bool nextNumber = false;
        std::string failure;
        std::string detail;  ///< For the window only: the box keeps to its text.
        std::optional<ExchangeResult> exchanged;
        if (const auto driver = makeDriver(channel, settings.line); driver && !channel.stopRequested()) {
            const ServedDriver served(current, *driver);
            if (entry >= settings.phones.size())
                entry = 0;
            const int call = Call(channel, *driver, settings, login, password).connect(settings.phones[entry]);
            if (call == kTransferNotStarted) {
                // As an exchange that failed: the window's last lines say why.
                channel.print(formatText("\r\n\033[1m%s\033[0m\r\n", "Банк не начал обмен за 2 минуты"_dos));
                return false;
            }
            if (call == kCallReady) {
                exchanged = lineExchange(*driver, settings.line);
                nextNumber = exchanged == ExchangeResult::CarrierLost;
                failure = exchangeFailure(*exchanged);
            } else {
                nextNumber = call == kNextNumber || call == kScriptError || call == kScriptRefused;
                failure = callFailure(call);
                if (call == kOpenFailed)
                    detail = driver->openFailure();
            }
        }
        if (!failure.empty()) {
            // The window's last lines are what a failed session is reported with once the window has closed.
            channel.print(formatText("\r\n\033[1m%s\033[0m\r\n", failure));
            if (!detail.empty())
                channel.print(detail);
            showError(failure);
            return false;
        }
        if (exchanged == ExchangeResult::Failed)
            return false;
        const ChannelState state = channel.state();
        if (state == ChannelState::Ending)
            return false;
        if (nextNumber || state == ChannelState::NextChannel) {
            ++entry;
            // A number that fails at once must not make the line spin.
            channel.pause(kBetweenAttempts);
            continue;
        }
        return exchanged == ExchangeResult::Ended;
    }
}

}  // namespace dialink
