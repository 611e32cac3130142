#include "bench/harness/comparison.h"
#include "comm/modem/exchange_line.h"
#include "comm/modem/file_transfer.h"
#include "comm/modem/tests/socat_line.h"
#include "platform/os/random.h"

#include <future>

namespace {

using modemwire::Frame;
using modemwire::Read;

constexpr std::size_t kFileSize = 1 << 20;
constexpr auto kSzSettles = std::chrono::milliseconds(50);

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
    Transfer()
    {
        (void)platform::createFolders(folder.path("send/"));
        (void)platform::createFolders(folder.path("receive/"));
        file = folder.write("send/answer.ans", platform::randomBytes(kFileSize));
    }

    [[nodiscard]] bool received()
    {
        const auto bytes = platform::readFile(folder.path("receive/answer.ans"));
        const bool whole = bytes && bytes->size() == kFileSize;
        platform::removeFile(folder.path("receive/answer.ans"));
        return whole;
    }

    test::TempFolder folder;
    std::string file;
};

/// sz sends, to rz or to us, over a line of its own for each run.
bench::Measurement receiving(bool byUs)
{
    return [=](benchmark::State& state) {
        Transfer transfer;
        for (auto _ : state) {
            state.PauseTiming();
            test::SocatLine socat(transfer.folder);
            std::optional<End> us;
            std::future<std::optional<platform::ProcessResult>> rz;
            if (byUs)
                us.emplace(socat.far);
            else
                rz = std::async(std::launch::async,
                                [&] { return socat.runAtFarEnd("rz -b -y", transfer.folder.path("receive")); });
            // sz throws away what came before it started, and rz would wait ten seconds to offer again.
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            state.ResumeTiming();

            // We do not speak CRC-32; sz would use it with rz.
            auto sz = std::async(std::launch::async, [&] {
                return platform::runProcess(platform::shellCommand("cd " + transfer.folder.path("send") + " && sz -b " +
                                                                   (byUs ? "-o " : "") + "answer.ans <" + socat.near +
                                                                   " >" + socat.near));
            });
            // The exchange has read sz's ZRQINIT before it receives files; sz clears its input after it has asked.
            std::future<void> ours;
            if (us) {
                modemwire::Header header;
                (void)us->line.readHeader(header);
                state.PauseTiming();
                std::this_thread::sleep_for(kSzSettles);
                state.ResumeTiming();
                ours = std::async(std::launch::async, [&] {
                    try {
                        dialink::StoredNames stored;
                        (void)dialink::receiveFiles(us->line, transfer.folder.path("receive/"), stored);
                    } catch (const dialink::LostCarrier&) {
                        // The line is cut below, once the file is there.
                    }
                });
            }
            const auto sent = sz.get();

            // The receiver has the file once sz is done; rz may then wait long for the line to drain, which is the
            // pty's.
            state.PauseTiming();
            const bool arrived = transfer.received();
            socat.cut();
            if (ours.valid())
                ours.get();
            us.reset();
            if (rz.valid())
                (void)rz.get();
            if (!sent || sent->exitCode != 0 || !arrived)
                return state.SkipWithError("the file did not arrive");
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
    {"modem line: receiving 1 MB from sz, against rz over the same pty", receiving(true), receiving(false), 1.5},
    // Every block waits for its acknowledgement, as the bank's hosts expect, which costs a round trip through socat
    // for each kilobyte; sz streams. The target is the one set for the line, which stop-and-wait does not meet.
    {"modem line: sending 1 MB to rz, against sz over the same pty", sending(true), sending(false), 1.5},
};

}  // namespace
