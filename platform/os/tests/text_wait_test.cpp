/*
 * Drives `waitForText` with scripted input and a simulated clock, so waits of seconds pass at
 * once. `SilentAfter` supplies both the line and the timer, which share its `now`: a read past the
 * input moves that clock on, and so brings the deadline nearer.
 */
#include "platform/os/text_wait.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

/// A line whose far end says `input` and then nothing, on a clock that moves only while the line waits for a byte.
struct SilentAfter {
    // The line and the timer capture `this`, so the object must stay in place while either is
    // used.
    explicit SilentAfter(std::string bytes) : input(std::move(bytes)) {}

    platform::TextWaitLine line()
    {
        return {.read = [this](std::chrono::milliseconds wait) -> std::optional<std::uint8_t> {
                    if (read == input.size()) {
                        // Silence costs the whole wait that was asked for, while bytes cost no
                        // time.
                        now += wait;
                        return std::nullopt;
                    }
                    return static_cast<std::uint8_t>(input[read++]);
                },
                .readSlice = 1s};
    }

    std::string input;
    std::size_t read = 0;
    std::chrono::steady_clock::time_point now{};
    const platform::SystemTimer timer{{.now = [this] { return now; }}};
};

std::optional<std::size_t> waitOn(SilentAfter& far, std::vector<std::string_view> texts, platform::TextWaitLine line)
{
    // 500 centiseconds are the 5 s that the tests below compare with.
    return platform::waitForText(far.timer, platform::Centiseconds(500), texts, line);
}

TEST(TextWait, FindsTheFirstTextThatTheLineSays)
{
    const struct {
        std::string input;
        std::vector<std::string_view> texts;
        std::optional<std::size_t> found;
    } cases[] = {
        {"oogin:", {"ogin"}, 0},
        {"\r\nNO CARRIER\r\n", {"BUSY", "NO CARRIER", "CARRIER"}, 1},  // both end on one byte: the first listed
        {"\r\nNO CARRIER\r\n", {"CARRIER", "NO CARRIER"}, 0},
        {"BUSY then OK", {"OK", "BUSY"}, 1},  // the first said, not the first listed
        {"OK", {"", "OK"}, 1},                // an empty text is never found
        {"O K", {"OK"}, std::nullopt},
    };
    for (const auto& [input, texts, found] : cases) {
        SilentAfter far(input);
        EXPECT_EQ(waitOn(far, texts, far.line()), found) << input;
    }
}

TEST(TextWait, EndsWithTheTimeTheLineOrAByte)
{
    SilentAfter silent("");
    EXPECT_EQ(waitOn(silent, {"OK"}, silent.line()), std::nullopt);
    // Five silent reads of 1 s each.
    EXPECT_EQ(silent.now, std::chrono::steady_clock::time_point(5s));  // the whole wait, on the timer's clock

    SilentAfter gone("");
    auto line = gone.line();
    line.down = [] { return true; };
    EXPECT_EQ(waitOn(gone, {"OK"}, line), std::nullopt);
    // `down` is asked after the first silent read, so the wait ends after 1 s.
    EXPECT_LT(gone.now, std::chrono::steady_clock::time_point(5s));

    SilentAfter stopped("xxOK");
    line = stopped.line();
    // Asked before each read: after "xx" the count is 2, and "OK" stays unread.
    line.stopped = [&] { return stopped.read == 2; };
    EXPECT_EQ(waitOn(stopped, {"OK"}, line), std::nullopt);
    EXPECT_EQ(stopped.read, 2u);

    // With 0xFF ignored, "O" and "K" become neighbours and match.
    SilentAfter filler("O\xFFK");
    line = filler.line();
    line.heard = [](std::uint8_t byte) {
        return byte == 0xFF ? platform::HeardByte::Ignore : platform::HeardByte::Take;
    };
    EXPECT_EQ(waitOn(filler, {"OK"}, line), 0u);

    SilentAfter header("B00OK");
    line = header.line();
    line.heard = [](std::uint8_t byte) { return byte == '0' ? platform::HeardByte::End : platform::HeardByte::Take; };
    EXPECT_EQ(waitOn(header, {"OK"}, line), std::nullopt);
    // The first "0" ends the wait. It has been read itself, but "0OK" is left for whoever reads
    // the line next.
    EXPECT_EQ(header.read, 2u);
}

}  // namespace
