// The line file transfer against the independent ZMODEM tools of lrzsz.

#include "comm/modem/exchange_line.h"
#include "comm/modem/file_transfer.h"
#include "comm/modem/tests/socat_line.h"
#include "tests/support/scripted_bank/scripted_bank.h"

#include <future>
#include <gmock/gmock.h>
#include <thread>

namespace {

using modemwire::Frame;
using modemwire::Read;

std::string everyByteTimes(int times)
{
    std::string bytes;
    for (int i = 0; i < 256 * times; ++i)
        bytes += static_cast<char>((i * 131 + i / 256) & 0xFF);
    return bytes;
}

/// A pair of ports of its own, its near end opened as our serial line: a run that leaves nothing on the line for the
/// next one.
struct OwnLine {
    OwnLine(dialink::Channel& channel, dialink::LineSettings& settings) : serial{channel, settings}
    {
        settings.portDevice = ports.near;
        opened = serial.open() == dialink::LineDriver::kOpened;
    }

    const test::TempFolder folder;
    test::SocatLine ports{folder};
    dialink::SerialDriver serial;
    bool opened = false;
};

class Lrzsz : public testing::Test, protected test::RecordingSession {
protected:
    Lrzsz()
    {
        EXPECT_TRUE(platform::createFolders(folder.path("send/")) && platform::createFolders(folder.path("receive/")));
        settings.portDevice = socat.near;
        settings.receiveFolder = folder.path("receive/");
        EXPECT_EQ(driver.open(), dialink::LineDriver::kOpened);
    }

    test::TempFolder folder;
    test::SocatLine socat{folder};
    dialink::LineSettings settings;
    dialink::Channel channel{block};
    dialink::SerialDriver driver{channel, settings};
    dialink::ExchangeLine line{driver, 1024};
};

TEST_F(Lrzsz, RzTakesWhatWeSend)
{
    const std::string bytes = everyByteTimes(40);
    const std::string path = folder.write("send/payment.req", bytes);
    auto received =
        std::async(std::launch::async, [&] { return socat.runAtFarEnd("rz -b -y", folder.path("receive")); });

    EXPECT_EQ(dialink::sendFile(line, path), dialink::Transfer::Done);
    line.sendHex(Frame::ZFIN);
    modemwire::Header header;
    EXPECT_EQ(line.readHeader(header), Read::Header);
    EXPECT_EQ(header.type, Frame::ZFIN);
    line.write("OO");

    const auto result = received.get();
    ASSERT_TRUE(result);
    EXPECT_EQ(result->exitCode, 0) << result->output;
    EXPECT_EQ(platform::readFile(folder.path("receive/payment.req")), bytes);
}

// rz answers each block of the older protocols before it reads the next: the file comes whole, of one block, of
// several whole ones, and with a short last one. YMODEM's header block gives the name and the length.
TEST_F(Lrzsz, RzTakesTheOlderBlocksWhole)
{
    const struct {
        std::string_view command;
        std::size_t size;
    } cases[] = {
        {"rz --xmodem -b -t 100 payment.req", 12 * 256},
        {"rz --ymodem -b -t 100", 1000},
        {"rz --ymodem -b -t 100", 4 * 1024},
        {"rz --ymodem -b -t 100", 5 * 1024 + 300},
    };
    for (const auto& each : cases) {
        const std::string command(each.command);
        const std::size_t size = each.size;
        OwnLine far(channel, settings);
        ASSERT_TRUE(far.opened);
        dialink::ExchangeLine older{far.serial, 1024};
        const std::string bytes = everyByteTimes(24).substr(0, size);
        const std::string path = folder.write("send/payment.req", bytes);
        platform::removeFile(folder.path("receive/payment.req"));
        auto received =
            std::async(std::launch::async, [&] { return far.ports.runAtFarEnd(command, folder.path("receive")); });

        EXPECT_EQ(dialink::sendFile(older, path), dialink::Transfer::Done) << command << ' ' << size;
        // rz waits for the next file of a batch, which does not come.
        far.ports.cut();
        const auto result = received.get();
        const auto got = platform::readFile(folder.path("receive/payment.req"));
        EXPECT_TRUE(got == bytes) << command << ' ' << size << (result ? result->output : "");
    }
}

TEST_F(Lrzsz, WeTakeWhatSzSendsWithEitherCheckAndWithEveryControlCharacterEscaped)
{
    const std::string bytes = everyByteTimes(50);
    folder.write("send/answer.ans", bytes);
    // Our offer allows the 32-bit check, which sz takes unless told to keep to 16 bits. With -e sz asks for every
    // control character escaped, and drops those that come bare.
    for (const std::string_view command : {"sz -b answer.ans", "sz -b -o answer.ans", "sz -b -e answer.ans"}) {
        OwnLine line(channel, settings);
        ASSERT_TRUE(line.opened);
        dialink::ExchangeLine exchange{line.serial, 1024};
        platform::removeFile(folder.path("receive/answer.ans"));
        auto sent = std::async(std::launch::async,
                               [&] { return line.ports.runAtFarEnd(std::string(command), folder.path("send")); });

        // sz opens with ZRQINIT, which the exchange has taken before it receives files.
        modemwire::Header header;
        ASSERT_EQ(exchange.readHeader(header), Read::Header);
        EXPECT_EQ(header.type, Frame::ZRQINIT);
        // sz clears its input after it has asked; an offer that came sooner would be lost.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        dialink::StoredNames stored;
        auto receiving = std::async(std::launch::async, [&] {
            try {
                return dialink::receiveFiles(exchange, settings.receiveFolder, stored);
            } catch (const dialink::LostCarrier&) {
                // sz's last "OO" may never come through socat once sz has closed its end.
                return dialink::Transfer::Done;
            }
        });

        const auto result = sent.get();
        ASSERT_TRUE(result);
        EXPECT_EQ(result->exitCode, 0) << command << result->output;
        // The file is stored before sz hears that it has come.
        EXPECT_EQ(platform::readFile(folder.path("receive/answer.ans")), bytes) << command;
        line.ports.cut();
        EXPECT_EQ(receiving.get(), dialink::Transfer::Done) << command;
        EXPECT_EQ(stored.at("answer.ans").name, "answer.ans") << command;
    }
}

}  // namespace
