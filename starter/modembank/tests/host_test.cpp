// The practice bank's end of the line against a client played here, byte by byte.

#include "starter/modembank/host.h"

#include <future>
#include <gmock/gmock.h>

namespace {

using modemwire::Frame;
using modemwire::FrameEnd;
using modemwire::Header;
using modemwire::Read;

/// The bank has no documents to keep and no answers of its own: the test hands it the one it delivers.
struct EmptyOffice final : modembank::Office {
    std::string keep(std::string_view, int, std::string_view, std::string_view) override { return {}; }
    std::optional<modembank::Answer> nextAnswer(int) override { return std::nullopt; }
    void delivered(int) override {}
};

/// Noise on the line: a stray byte, and a pad that looks like the start of a header.
constexpr std::string_view kNoise = "x*";

class StreamingAnswer : public testing::Test {
protected:
    StreamingAnswer() { EXPECT_TRUE(clientEnd->configure({})); }

    /// Starts the delivery of an answer whose bytes cannot be mistaken for frames, and plays the client up to the
    /// ZDATA that begins them.
    void deliver(std::size_t size)
    {
        answer = {.number = 1, .name = "b00001.ans", .bytes = std::string(size, 'a'), .receiptId = "90000001"};
        delivered = std::async(std::launch::async, [this] { return host.deliver(answer); });
        for (int offers = 0; offers < 2; ++offers) {
            expect(Frame::ZFILE);
            (void)subpacket();
            if (offers == 0)
                say(writer.hexHeader({Frame::ZRINIT}));
        }
        say(writer.binaryHeader({Frame::ZRPOS}));
        expect(Frame::ZDATA);
    }

    void say(std::string_view bytes) { ASSERT_TRUE(clientEnd->write(bytes)); }

    /// Skips what is not a header, the rest of the streamed answer included.
    void expect(Frame type)
    {
        for (;;) {
            Header header;
            ASSERT_EQ(reader.readHeader(header, kAnyGarbage, false, kClientWait), Read::Header);
            if (header.type == type)
                return;
        }
    }

    std::string subpacket()
    {
        std::string data;
        EXPECT_EQ(reader.readSubpacket(data, modemwire::kLargestSubpacket, end, kClientWait), Read::Header);
        return data;
    }

    /// Far less than the bank waits for a header, far more than it takes to send the answer.
    static constexpr int kClientWait = 10;
    static constexpr std::size_t kAnyGarbage = std::size_t{1} << 24;

    std::string device;
    serial::SerialPort bankEnd = *serial::SerialPort::openPseudoTerminal(device);
    std::optional<serial::SerialPort> clientEnd = serial::SerialPort::open(device);
    EmptyOffice office;
    modembank::HostOptions options;
    modembank::Host host{bankEnd, office, options};
    modembank::Answer answer;
    std::future<bool> delivered;
    modemwire::FrameReader reader{[this](int seconds) { return clientEnd->readByte(std::chrono::seconds(seconds)); }};
    modemwire::FrameWriter writer;
    FrameEnd end{};
};

TEST_F(StreamingAnswer, NoiseBetweenTheSubpacketsHoldsNothingUp)
{
    deliver(64 * 1024);
    std::string got = subpacket();
    say(kNoise);
    while (end == FrameEnd::ZCRCG && !HasFailure())
        got += subpacket();
    EXPECT_EQ(got.size(), answer.bytes.size());
    EXPECT_TRUE(got == answer.bytes);
    expect(Frame::ZEOF);
    // Refused at its end, the answer is not delivered.
    say(writer.hexHeader({Frame::ZFERR}));
    expect(Frame::ZABORT);
    EXPECT_FALSE(delivered.get());
}

TEST_F(StreamingAnswer, ARefusalAfterNoiseStopsTheAnswerWhereItIs)
{
    deliver(4 * 1024 * 1024);
    (void)subpacket();
    say(std::string(kNoise) + writer.hexHeader({Frame::ZFERR}));
    expect(Frame::ZABORT);
    EXPECT_FALSE(delivered.get());
    EXPECT_LT(host.sentUntil, answer.bytes.size());
}

}  // namespace
