#include "account/user.h"
#include "bench/harness/application.h"
#include "bench/harness/comparison.h"
#include "comm/modem/exchange_line.h"
#include "comm/modem/file_transfer.h"
#include "comm/modem/tests/socat_line.h"
#include "contracts/queue_services.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/format_text.h"
#include "platform/os/random.h"
#include "platform/ui/ui_thread.h"
#include "starter/modembank/bank_office.h"
#include "tests/support/exchange/exchange.h"

#include <future>

namespace {

using modemwire::Frame;
using modemwire::Read;

constexpr std::size_t kFileSize = 1 << 20;
/// Ten megabytes, as near as the bank's plain line can name a length: seven digits.
constexpr std::size_t kSessionFileSize = 9'999'999;
constexpr auto kSzSettles = std::chrono::milliseconds(50);
/// How often the relay sees whether sz has ended. The session waits up to that long for sz's "OO" behind the relay,
/// while rz, which hangs up once it has them, ends the relay at once: a coarse look would be timed for one side only.
constexpr auto kRelayLooks = std::chrono::milliseconds(1);
/// Looks without a byte after sz has ended, when its "OO" did not come last: socat has passed on all it had by then.
constexpr int kQuietAfterSz = 10;

/// One end of the line, as the exchange drives it.
struct End {
    explicit End(std::string device)
    {
        settings.portDevice = std::move(device);
        (void)driver.open();
    }

    contracts::SeansBlock block;
    dialink::Channel channel{block};
    dialink::LineSettings settings;
    dialink::SerialDriver driver{channel, settings};
    dialink::ExchangeLine line{driver, dialink::kDefaultPacketSize};
};

/// The same megabyte, one way, by each pair of programs.
struct Transfer {
    explicit Transfer(std::size_t size = kFileSize) : size(size)
    {
        (void)platform::createFolders(folder.path("send/"));
        (void)platform::createFolders(folder.path("receive/"));
        file = folder.write("send/answer.ans", platform::randomBytes(size));
    }

    [[nodiscard]] bool received()
    {
        const auto bytes = platform::readFile(folder.path("receive/answer.ans"));
        const bool whole = bytes && bytes->size() == size;
        platform::removeFile(folder.path("receive/answer.ans"));
        return whole;
    }

    std::size_t size;
    test::TempFolder folder;
    std::string file;
};

/// Copies what comes either way between two lines, until sz has ended and its last words, "OO", have gone through,
/// or a line has gone down. socat drops what sz wrote last when sz hangs up at once, and a receiver would wait long
/// for the "OO" and take what comes next for it: the relay says them in sz's stead then.
template <class Sent>
void relay(serial::SerialPort& receiver, serial::SerialPort& sz, Sent& sent)
{
    serial::SerialPort* const ends[] = {&receiver, &sz};
    std::string lastFromSz;
    for (int quiet = 0;;) {
        const bool ended = sent.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        if (ended && lastFromSz == "OO")
            return;
        if (ended && quiet == kQuietAfterSz) {
            (void)receiver.write("OO");
            return;
        }
        const auto ready = serial::SerialPort::awaitInput({&receiver, &sz}, kRelayLooks);
        quiet = ready ? 0 : quiet + 1;
        if (!ready)
            continue;
        serial::SerialPort& from = *ends[*ready];
        const auto byte = from.readByte(std::chrono::milliseconds(0));
        if (!byte) {
            if (from.hungUp())
                return;
            continue;
        }
        std::string piece(1, static_cast<char>(*byte));
        piece += from.takeBuffered();
        if (&from == &sz)
            lastFromSz = (lastFromSz + piece).substr(std::max<std::size_t>(lastFromSz.size() + piece.size(), 2) - 2);
        if (!ends[1 - *ready]->write(piece))
            return;
    }
}

/// sz on a pseudo-terminal of its own, which the bank's side of the line reaches through the relay above: the
/// same way to the receiver for the client and for rz.
class SzLine {
public:
    explicit SzLine(const std::string& sendFolder) : sendFolder_(sendFolder)
    {
        if (!line_ || !line_->configure({}))
            throw std::runtime_error("no line for sz");
    }

    void start()
    {
        sent_ = std::async(std::launch::async,
                           [this] { return socat_.runAtFarEnd("sz -b " + std::string(kFileName), sendFolder_); });
    }

    [[nodiscard]] serial::SerialPort& line() { return *line_; }

    /// Until sz has ended; true when it sent the file.
    bool relayTo(serial::SerialPort& receiver)
    {
        relay(receiver, *line_, sent_);
        const auto result = sent_.get();
        return result && result->exitCode == 0;
    }

    static constexpr std::string_view kFileName = "answer.ans";

private:
    std::string sendFolder_;
    test::TempFolder folder_;
    test::SocatLine socat_{folder_};
    std::optional<serial::SerialPort> line_ = serial::SerialPort::open(socat_.near);
    std::future<std::optional<platform::ProcessResult>> sent_;
};

/// The bank's host, which hands the line to sz for one file once the client is in the exchange: it keeps sz's
/// ZRQINIT from the client, which would start the exchange anew, makes the client offer with a bare ZFILE, and
/// queues the file with the client once sz is done. Timed only while the file is on its way, and never while a
/// broken call waits: the session must take the file in one call.
class SzHost {
public:
    SzHost(const std::string& sendFolder, const std::function<void(bool timing)>& timing, int& calls)
        : sendFolder_(sendFolder), timing_(timing), calls_(calls)
    {}

    void operator()(modembank::Host& host) const
    {
        ++calls_;
        SzLine sz(sendFolder_);
        const Timed timed(timing_);
        sz.start();
        modemwire::FrameReader fromSz([&](int seconds) { return sz.line().readByte(std::chrono::seconds(seconds)); });
        modemwire::Header header;
        if (fromSz.readHeader(header, 64) != Read::Header || header.type != Frame::ZRQINIT)
            throw std::runtime_error("sz did not start");
        // sz clears its input after it has asked; an offer that came sooner would be lost. The pause is this host's,
        // not the client's, and rz needs none.
        timing_(false);
        std::this_thread::sleep_for(kSzSettles);
        timing_(true);
        host.sendHex(Frame::ZFILE, 0, 0);
        if (!sz.relayTo(host.line()))
            throw std::runtime_error("sz failed");

        // The client's answer says that the file and its row are on the disk.
        const std::string line =
            formatText("00000000%06d%06zu%-12s %-8s%s", practicebank::kPaymentAnswerType, kSessionFileSize,
                       std::string(SzLine::kFileName).c_str(), "90000001", "from sz");
        if (!host.query(3, line))
            throw std::runtime_error("the client did not queue the file");
    }

private:
    /// The clock runs while it lives, however the call ends.
    struct Timed {
        explicit Timed(const std::function<void(bool)>& timing) : timing(timing) { timing(true); }
        ~Timed() { timing(false); }
        Timed(const Timed&) = delete;
        Timed& operator=(const Timed&) = delete;
        const std::function<void(bool)>& timing;
    };

    std::string sendFolder_;
    std::function<void(bool)> timing_;
    int& calls_;
};

/// The unattended session with the real modules takes a file from sz: the line driver, the exchange, the file on
/// the disk and its row in the incoming queue. Only the file's way is timed, from sz's start to the row. What is
/// wrong, or nothing.
const char* receiveInSession(benchmark::State& state)
{
    const test::Practice practice;
    practice.configure("SetMod", "SEANS_ID", "sModem");
    const test::LoggedIn person(practice);
    if (!core::getFunction(contracts::kQueueLibrary, contracts::kLoadCryptoDll)())
        return "no crypto module";
    const test::TempFolder send;
    send.write(std::string(SzLine::kFileName), platform::randomBytes(kSessionFileSize));

    practicebank::Bank bank(practice.storedPath("BANK"));
    modembank::BankOffice office(bank);
    modembank::HostOptions options;
    int calls = 0;
    // Called on the host's thread; the state belongs to this one, which runs the session's events meanwhile.
    options.exchange = SzHost(
        send.path(),
        [&](bool timing) { ui::runOnUiThread([&] { timing ? state.ResumeTiming() : state.PauseTiming(); }); }, calls);
    const std::string linePath = practice.storedPath("BANK/modem-line");
    modembank::Line lineServer{linePath};
    std::jthread line([&](const std::stop_token& stop) { lineServer.serve(office, options, stop); });
    while (!platform::exists(linePath))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));

    const int result = test::Exchange::runSession();
    line.request_stop();
    line.join();
    const auto received = platform::listFolder(account::getRecievePath());
    const auto bytes =
        received.size() == 1 ? platform::readFile(account::getRecievePath() + received.front().name) : std::nullopt;
    if (calls != 1)
        return "the file took more than one call";
    if (result != 0 || lineServer.completedCalls() != 1 || !bytes || bytes->size() != kSessionFileSize ||
        test::Exchange::columnOf(account::QueueBase::Incoming, "TYPE").size() != 1)
        return "the file did not arrive";
    return nullptr;
}

/// rz takes the same file from sz over the same way: sz's pseudo-terminal, the relay, and a pseudo-terminal whose
/// far end rz has, as the client has the bank's. Timed from sz's start to its end.
const char* receiveByRz(benchmark::State& state, Transfer& transfer)
{
    std::string device;
    auto bankEnd = serial::SerialPort::openPseudoTerminal(device);
    if (!bankEnd)
        return "no pseudo-terminal";
    auto rz = std::async(std::launch::async, [&] {
        return platform::runProcess(platform::shellCommand("cd " + transfer.folder.path("receive") + " && rz -b -y <" +
                                                           device + " >" + device));
    });
    SzLine sz(transfer.folder.path("send"));
    // sz throws away what came before it started, and rz would wait ten seconds to offer again.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    state.ResumeTiming();

    sz.start();
    const bool sent = sz.relayTo(*bankEnd);

    // rz has the file once sz is done.
    state.PauseTiming();
    const bool arrived = transfer.received();
    bankEnd.reset();
    (void)rz.get();
    return sent && arrived ? nullptr : "the file did not arrive";
}

// Each run's setting up and clearing away goes untimed on both sides: a run's line, files and folders end before the
// clock goes on again.

bench::Measurement sessionReceiving()
{
    return [](benchmark::State& state) {
        const bench::Application application;
        for (auto _ : state) {
            state.PauseTiming();
            if (const char* wrong = receiveInSession(state))
                return state.SkipWithError(wrong);
            state.ResumeTiming();
        }
    };
}

bench::Measurement rzReceiving()
{
    return [](benchmark::State& state) {
        Transfer transfer(kSessionFileSize);
        for (auto _ : state) {
            state.PauseTiming();
            if (const char* wrong = receiveByRz(state, transfer))
                return state.SkipWithError(wrong);
            state.ResumeTiming();
        }
    };
}

/// We send, stop-and-wait, to rz; against sz streaming to rz.
bench::Measurement sending(bool byUs)
{
    return [=](benchmark::State& state) {
        Transfer transfer;
        for (auto _ : state) {
            state.PauseTiming();
            test::SocatLine socat(transfer.folder);
            std::optional<End> us;
            if (byUs)
                us.emplace(socat.near);
            auto rz = std::async(std::launch::async,
                                 [&] { return socat.runAtFarEnd("rz -b -y", transfer.folder.path("receive")); });
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            state.ResumeTiming();

            bool sent = false;
            if (us) {
                sent = dialink::sendFile(us->line, transfer.file) == dialink::Transfer::Done;
                us->line.sendHex(Frame::ZFIN);
                modemwire::Header header;
                sent = sent && us->line.readHeader(header) == Read::Header && header.type == Frame::ZFIN;
                us->line.write("OO");
            } else {
                const auto sz = platform::runProcess(platform::shellCommand(
                    "cd " + transfer.folder.path("send") + " && sz -b answer.ans <" + socat.near + " >" + socat.near));
                sent = sz && sz->exitCode == 0;
            }

            state.PauseTiming();
            const bool arrived = sent && transfer.received();
            us.reset();
            socat.cut();
            (void)rz.get();
            if (!arrived)
                return state.SkipWithError("the file did not arrive");
            state.ResumeTiming();
        }
    };
}

const bench::Comparison comparisons[] = {
    // The answer is synced to the disk before the bank hears that it has come; rz leaves that to the system.
    // Both behind the same relay, which a bank's host would be.
    {"modem line: the session receiving 10 MB from sz, against rz", sessionReceiving(), rzReceiving(), 1.5,
     bench::Runs{5}},
    // Every block waits for its acknowledgement, as the bank's hosts expect, which costs a round trip through socat
    // for each kilobyte; sz streams. The target is the one set for the line, which stop-and-wait does not meet.
    {"modem line: sending 1 MB to rz, against sz over the same pty", sending(true), sending(false), 1.5},
};

}  // namespace
