#include "platform/tapi/modem.h"
#include "tests/support/folders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A modem on a pseudo-terminal that resets and then gives every number the same answer, busy unless told otherwise.
// `dialled` runs as the number has come, before the answer goes out.
class FakeModem {
public:
    explicit FakeModem(std::string reply = "\r\nBUSY\r\n", std::function<void()> dialled = {})
        : answer_(std::move(reply)), dialled_(std::move(dialled)),
          master_(serial::SerialPort::openPseudoTerminal(line_))
    {
        if (master_)
            answering_ = std::jthread([this](std::stop_token stop) { answer(stop); });
    }

    [[nodiscard]] const std::string& line() const { return line_; }

private:
    void answer(const std::stop_token& stop)
    {
        std::string heard;
        while (!stop.stop_requested()) {
            const auto byte = master_->readByte(50ms, [&stop] { return stop.stop_requested(); });
            if (!byte)
                continue;
            heard += static_cast<char>(*byte);
            if (heard.ends_with("ATZ\r"))
                (void)master_->write("\r\nOK\r\n");
            else if (heard.ends_with("\r") && heard.find("ATDT") != heard.npos) {
                if (dialled_)
                    dialled_();
                (void)master_->write(answer_);
            } else
                continue;
            heard.clear();
        }
    }

    std::string answer_;
    std::function<void()> dialled_;
    std::string line_;
    std::optional<serial::SerialPort> master_;
    std::jthread answering_;
};

class PortLog : public ::testing::Test {
protected:
    PortLog() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(folder_.path()); }
    ~PortLog() override { std::filesystem::current_path(previous_); }

    [[nodiscard]] tapi::DialResult dial(bool cancelledBefore = false)
    {
        const platform::SystemTimer timer;
        tapi::Modem modem([](tapi::CallStatus, std::string_view) {}, timer);
        if (cancelledBefore)
            modem.cancel();
        return modem.dial(fake_.line(), "123");
    }

    test::TempFolder folder_;
    std::filesystem::path previous_;
    FakeModem fake_;
};

TEST_F(PortLog, ACallRewritesThePortSettings)
{
    ASSERT_FALSE(fake_.line().empty());
    folder_.write("escl.log", std::string(4096, 'x'));
    ASSERT_EQ(dial(), tapi::DialResult::Busy);

    const std::string log = folder_.read("escl.log");
    EXPECT_TRUE(log.starts_with("_DCB Length    = 28\nBaud Rate     = 115200\n")) << log;
    EXPECT_NE(log.find("Byte Size     = 8\n"), log.npos) << log;
    EXPECT_TRUE(log.ends_with("Reserved1 (WORD) = 0\n\n")) << log;
    EXPECT_EQ(log.find('x'), log.npos);  // the log of the previous call is gone
}

TEST_F(PortLog, ALogThatCannotBeWrittenDoesNotStopTheCall)
{
    ASSERT_FALSE(fake_.line().empty());
    std::filesystem::create_directory(folder_.path("escl.log"));
    EXPECT_EQ(dial(), tapi::DialResult::Busy);
}

// The user's wish to end the call or to take the next channel may come while the call is still being prepared.
TEST_F(PortLog, ACancelThatCameBeforeTheDialStopsIt)
{
    ASSERT_FALSE(fake_.line().empty());
    EXPECT_EQ(dial(true), tapi::DialResult::Stopped);
}

// The wait for the answer runs on the session's timer: once its minute has passed there, a CONNECT that comes later
// is no answer to this call.
TEST_F(PortLog, TheAnswerIsAwaitedOnTheSessionsTimer)
{
    std::atomic<bool> late = false;
    std::atomic<int> lateReadings = 0;
    const platform::SystemTimer timer({.now = [&] {
        if (!late)
            return std::chrono::steady_clock::now();
        ++lateReadings;
        return std::chrono::steady_clock::now() + std::chrono::minutes(2);
    }});
    // The answer comes once the call has seen its minute pass, however busy the machine.
    FakeModem slow("\r\nCONNECT 9600\r\n", [&] {
        late = true;
        for (int i = 0; i < 1000 && lateReadings == 0; ++i)
            std::this_thread::sleep_for(10ms);
    });
    ASSERT_FALSE(slow.line().empty());
    std::vector<tapi::CallStatus> statuses;
    tapi::Modem modem([&](tapi::CallStatus status, std::string_view) { statuses.push_back(status); }, timer);

    EXPECT_EQ(modem.dial(slow.line(), "123"), tapi::DialResult::Failed);
    EXPECT_TRUE(late);
    EXPECT_EQ(std::ranges::count(statuses, tapi::CallStatus::Connected), 0);
    EXPECT_EQ(std::ranges::count(statuses, tapi::CallStatus::Disconnected), 1);
}

}  // namespace
