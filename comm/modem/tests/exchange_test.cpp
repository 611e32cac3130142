/*
 * Plays the bank's side of a modem exchange by script and checks what the client does with it.
 * Each test puts the bank's moves into options.exchange, then calls startHost() and a single
 * run(), and afterwards compares what the script noted with what the fixture collected, such as
 * printed text, queued lines, marked receipts and files in the folder. The script has to be set
 * before startHost(). A script that throws stands for a cut line and is called again on the next
 * connection, so the tests of a cut count their calls.
 */
#include "comm/modem/settings.h"
#include "comm/modem/tests/line_fixture.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "tests/support/file_faults/file_faults.h"

#include <gmock/gmock.h>

#include <atomic>
#include <cerrno>
#include <tuple>

namespace {

using contracts::RunResult;
using modemwire::Frame;
using modemwire::Header;
using testing::HasSubstr;

// The kind of a command, carried in the flags of its header. In the replies expected below
// kCommand comes back with other bits: 0x84 or 0xA4 when the command was carried out, 0x82 when it
// was refused, and 0x81 on a ZNAK when a query found nothing.
constexpr std::uint8_t kCommand = 0x80, kShowText = 0x40, kSendFiles = 0x20, kQuery = 0x01;

class Exchange : public testing::Test, protected test::ModemLine {
protected:
    /// The flags and number of the client's completion of a command.
    static std::pair<int, std::uint32_t> completion(modembank::Host& host, std::uint32_t number, std::uint8_t flags,
                                                    std::string_view data)
    {
        // The counter is set first because the command goes out under it; this lets a test repeat
        // a number or jump ahead. ZCOMPL and ZNAK both end the wait, and the caller sees only the
        // flags and the number, not which of the two came.
        host.counter = number;
        host.command(flags, data);
        const Header done = host.expect({Frame::ZCOMPL, Frame::ZNAK});
        return {done.flags(), done.number()};
    }

    /// Offers a file as the client's receiver wants it, after its ZRINIT; gives where the client asks it to begin.
    static std::uint32_t offerFile(modembank::Host& host, std::string_view information)
    {
        // The client answers the first offer with ZRINIT and wants it made again; the second
        // brings ZRPOS. Its position is 0 for a new file, or the length already held for one that
        // was cut off, such as 1000.
        for (int offers = 0; offers < 2; ++offers) {
            host.sendBinary(Frame::ZFILE, 0);
            host.sendSubpacket(information, modemwire::FrameEnd::ZCRCW);
            if (offers == 0)
                (void)host.expect({Frame::ZRINIT});
        }
        return host.expect({Frame::ZRPOS}).position();
    }

    static std::string query(int code, std::string_view text = {})
    {
        // The first byte counts what follows it: the code, a zero and the text. So query(1) is 02
        // 01 00, and eight digits of text make the count 10. The braces build the string from
        // single characters, which keeps the zero in it.
        return std::string{static_cast<char>(text.size() + 2), static_cast<char>(code), '\0'} + std::string(text);
    }

    /// The bank's first answer, with these bytes.
    static modembank::Answer answerOf(std::string bytes)
    {
        return {.number = 1,
                .name = "b00001.ans",
                .bytes = std::move(bytes),
                .type = 17,
                .comment = "answer",
                .receiptId = "90000009"};
    }

    /// Bytes of every value, in a run of this many.
    static std::string varied(int length, int step)
    {
        // The cast wraps at 256, and an odd step such as 7 or 11 meets each value once in 256
        // bytes. The 1000-byte pieces of such a run differ from each other, so a piece stored at
        // the wrong place shows in the comparison.
        std::string bytes;
        for (int i = 0; i < length; ++i)
            bytes += static_cast<char>(i * step);
        return bytes;
    }
};

TEST_F(Exchange, FollowsTheBanksCommandsInTheirOrder)
{
    const std::string line = queueFile("c00001.req", "payment");
    folder.write(kData + "KEYS.KEY", "secret");
    std::vector<std::pair<int, std::uint32_t>> completions;
    std::string answer;
    std::string lastWords;
    options.exchange = [&](modembank::Host& host) {
        // This first command has number 0, which its completion repeats. The data come as ZDATA,
        // and ZCOMPL follows only once the bank has acknowledged them, so the ZACK must go out
        // before the script waits for ZCOMPL.
        host.command(kQuery, query(1));
        const Header data = host.expect({Frame::ZDATA});
        EXPECT_EQ(data.flags(), 0x81);
        answer = host.readSubpacket();
        host.sendHex(Frame::ZACK, 0, kCommand | kQuery);
        const Header taken = host.expect({Frame::ZCOMPL});
        completions.emplace_back(taken.flags(), taken.number());

        // Number 1 is due, so 5 is refused with 0x82. The refusal uses up nothing: 1 is still
        // taken next.
        completions.push_back(completion(host, 5, kShowText, "\x01X"));
        // The count byte stands in a literal of its own because the letters A and B would
        // otherwise be read as part of the hex escape.
        completions.push_back(completion(host, 1, kShowText,
                                         "\x03"
                                         "AB\n"));
        // The zero after a name belongs to the data, hence the explicit lengths: five letters and
        // a zero make 6. A name without an extension and one that climbs out of its folder are
        // refused with 0x82, yet 2 and 3 count as used, since 4 is taken after them. A pattern
        // that matches nothing still completes with 0xA4.
        completions.push_back(completion(host, 2, kSendFiles, std::string("noext\0", 6)));
        completions.push_back(completion(host, 3, kSendFiles, std::string("..\\KEYS.KEY\0", 12)));
        completions.push_back(completion(host, 4, kSendFiles, std::string("*.xyz\0", 6)));
        completions.push_back(completion(host, 5, kShowText, "\x01X"));
        completions.push_back(completion(host, 5, kShowText, "\x01X"));
        // Built by hand to leave kCommand out of the flags. The client answers ZNAK, and number 6
        // stays due for the query below.
        host.sendHex(Frame::ZCOMMAND, 6, kShowText);
        host.sendSubpacket("\x01X", modemwire::FrameEnd::ZCRCW);
        const Header unmarked = host.expect({Frame::ZNAK});
        completions.emplace_back(unmarked.flags(), unmarked.number());
        host.counter = 6;
        EXPECT_TRUE(host.query(2, "90000001").has_value());
        // The query before this one marked the only queued line, so nothing is left to give and a
        // ZNAK with 0x81 is due. Should ZDATA come instead, -1 is noted and the comparison below
        // fails.
        host.command(kCommand | kQuery, query(1));
        const Header empty = host.expect({Frame::ZNAK, Frame::ZDATA});
        completions.emplace_back(empty.type == Frame::ZNAK ? empty.flags() : -1, empty.number());

        // A ZFIN outside a file transfer ends the whole exchange. The client's last words are the
        // cancel sequence, and run() still counts the session as completed.
        host.sendHex(Frame::ZFIN, 0, 0);
        lastWords = host.listen(2);
    };
    startHost();
    EXPECT_EQ(run(), RunResult::Completed);

    EXPECT_EQ(answer, "\x4b" + line + '\0');
    EXPECT_THAT(completions,
                testing::ElementsAre(std::pair(0x84, 0u), std::pair(0x82, 5u), std::pair(0xA4, 1u), std::pair(0x82, 2u),
                                     std::pair(0x82, 3u), std::pair(0xA4, 4u), std::pair(0xA4, 5u), std::pair(0x82, 5u),
                                     std::pair(0x82, 6u), std::pair(0x81, 7u)));
    // The bank sent "AB\n"; the client prints the line end as CR and LF.
    EXPECT_THAT(printed, HasSubstr("AB\r\n"));
    EXPECT_THAT(marked, testing::ElementsAre("90000001"));
    EXPECT_THAT(lastWords, HasSubstr(std::string(modemwire::kCanit)));
}

TEST_F(Exchange, GoesOnWithAnAnswerWhereTheCutLineLeftIt)
{
    const std::string whole = varied(3000, 7);
    const modembank::Answer answer = answerOf(whole);
    int calls = 0;
    std::uint32_t resumedAt = 0;
    options.exchange = [&](modembank::Host& host) {
        // The second call comes from the same run(), which connects again after the cut. The whole
        // answer is offered once more, and host.resumedAt tells where the client wanted it to
        // begin.
        if (++calls == 2) {
            host.deliver(answer);
            resumedAt = host.resumedAt;
            return;
        }
        const std::string information = answer.name + '\0' + "3000 0 100644";
        EXPECT_EQ(offerFile(host, information), 0u);
        host.sendBinary(Frame::ZDATA, 0);
        // ZCRCQ asks for a ZACK but leaves the frame open. Waiting for position 1000 before the
        // throw makes sure that the client has the piece; without it the cut might overtake the
        // data and resumedAt would depend on timing.
        host.sendSubpacket(whole.substr(0, 1000), modemwire::FrameEnd::ZCRCQ);
        EXPECT_EQ(host.expect({Frame::ZACK}).position(), 1000u);
        throw std::runtime_error("the line is cut");
    };
    startHost();
    EXPECT_EQ(run(), RunResult::Completed);
    EXPECT_EQ(resumedAt, 1000u);
    EXPECT_EQ(platform::readFile(folder.path(kReceive + "b00001.ans")), whole);
    // The answer's line is queued once, although the file took two connections.
    EXPECT_EQ(appended.size(), 1u);
}

TEST_F(Exchange, GoesOnFromAllThatStreamedInWholeBeforeTheLineWasCut)
{
    // Nothing in the stream is acknowledged, yet all that came whole before the cut is kept.
    const std::string whole = varied(3000, 11);
    const modembank::Answer answer = answerOf(whole);
    int calls = 0;
    std::uint32_t askedAgainAt = 0;
    std::uint32_t resumedAt = 0;
    options.exchange = [&](modembank::Host& host) {
        if (++calls == 2) {
            host.deliver(answer);
            resumedAt = host.resumedAt;
            return;
        }
        EXPECT_EQ(offerFile(host, answer.name + '\0' + "3000 0 100644"), 0u);
        host.sendBinary(Frame::ZDATA, 0);
        host.sendSubpacket(whole.substr(0, 1000), modemwire::FrameEnd::ZCRCG);
        host.sendSubpacket(whole.substr(1000, 1000), modemwire::FrameEnd::ZCRCG);
        // sendSubpacket() would send intact bytes, so the subpacket is made apart, one bit in it
        // is flipped and write() sends it as it is. The ZRPOS for 2000 then shows that both
        // earlier pieces were taken in before the line is cut.
        std::string damaged = modemwire::FrameWriter().subpacket(whole.substr(2000), modemwire::FrameEnd::ZCRCE);
        damaged[500] ^= 0x01;
        host.write(damaged);
        askedAgainAt = host.expect({Frame::ZRPOS}).position();
        throw std::runtime_error("the line is cut");
    };
    startHost();
    EXPECT_EQ(run(), RunResult::Completed);
    EXPECT_EQ(askedAgainAt, 2000u);
    EXPECT_EQ(resumedAt, 2000u);
    EXPECT_EQ(platform::readFile(folder.path(kReceive + "b00001.ans")), whole);
    EXPECT_EQ(appended.size(), 1u);
}

TEST_F(Exchange, AnAnswerThatTheDiskRefusesIsRefusedToTheBankWhichKeepsIt)
{
    const modembank::Answer answer = answerOf(std::string(3000, 'x'));
    // Starts as true, so that the false expected below has to come from deliver().
    bool delivered = true;
    // The watch sees the calls that were made: the refused one is not among them.
    std::atomic<int> answerWrites = 0;
    const test::FileEventWatch watch([&](const test::FileEvent& event, long) {
        if (event.call == test::FileCall::Write && event.path.ends_with(".prt"))
            ++answerWrites;
    });
    options.exchange = [&](modembank::Host& host) {
        // The answer's first write is the next thing that either side does to a file.
        test::failAtFileEvent(1, ENOSPC);
        delivered = host.deliver(answer);
        // Cleared within the script, so that a fault that was not used up cannot strike a later
        // file call.
        test::clearFileFaults();
    };
    startHost();
    // The result of the session is left open; what counts is that the answer was neither stored,
    // nor queued, nor taken as delivered.
    std::ignore = run();
    EXPECT_EQ(answerWrites, 0);
    EXPECT_FALSE(delivered);
    EXPECT_TRUE(appended.empty());
    EXPECT_FALSE(folder.exists(kReceive + "b00001.ans"));
}

TEST_F(Exchange, StoresAnAnswerWhosePiecesAllCameBeforeTheCutAtTheNextEndOfFile)
{
    // All bytes are alike, so the first 1000 can serve as each of the three pieces.
    const std::string whole(3000, 'w');
    // The zero is added as a string of length one; a "\0" literal would end at once and add
    // nothing.
    const std::string information = "b00001.ans" + std::string(1, '\0') + "3000 0 100644";
    int calls = 0;
    std::uint32_t resumedAt = 0;
    options.exchange = [&](modembank::Host& host) {
        if (++calls > 1) {
            // A sender that the client asks for the end of the file goes straight to ZEOF.
            resumedAt = offerFile(host, information);
            // No ZDATA goes before it: the position equals the 3000 bytes already held, which is
            // enough for the client to store the file and answer ZRINIT.
            host.sendBinary(Frame::ZEOF, resumedAt);
            (void)host.expect({Frame::ZRINIT});
            host.sendHex(Frame::ZFIN, 0, 0);
            (void)host.expect({Frame::ZFIN});
            host.write("OO");
            (void)host.expect({Frame::ZACK});
            return;
        }
        EXPECT_EQ(offerFile(host, information), 0u);
        host.sendBinary(Frame::ZDATA, 0);
        // The last piece ends with ZCRCW, which closes the frame and asks for a ZACK. Its position
        // of 3000 shows that all the data are in, while the ZEOF that would finish the file is
        // still to come when the line is cut.
        for (const auto end : {modemwire::FrameEnd::ZCRCG, modemwire::FrameEnd::ZCRCG, modemwire::FrameEnd::ZCRCW})
            host.sendSubpacket(whole.substr(0, 1000), end);
        EXPECT_EQ(host.expect({Frame::ZACK}).position(), 3000u);
        throw std::runtime_error("the line is cut");
    };
    startHost();
    EXPECT_EQ(run(), RunResult::Completed);
    EXPECT_EQ(resumedAt, 3000u);
    EXPECT_EQ(platform::readFile(folder.path(kReceive + "b00001.ans")), whole);
    // Only the finished answer may lie in the folder, with no partial file beside it.
    EXPECT_THAT(platform::listFolder(folder.path(kReceive)), testing::SizeIs(1));
}

TEST_F(Exchange, AsksAgainFromWhereADamagedSubpacketBegan)
{
    std::string whole;
    // The alphabet does not divide 1000 evenly (1000 % 26 is 12), so a piece that is lost or
    // stored twice shifts the letters and is noticed.
    for (int i = 0; i < 3000; ++i)
        whole += static_cast<char>('a' + i % 26);
    std::uint32_t askedAgainAt = 0;
    options.exchange = [&](modembank::Host& host) {
        const std::string information = "b00001.ans" + std::string(1, '\0') + "3000 0 100644";
        EXPECT_EQ(offerFile(host, information), 0u);
        host.sendBinary(Frame::ZDATA, 0);
        host.sendSubpacket(whole.substr(0, 1000), modemwire::FrameEnd::ZCRCG);
        std::string damaged = modemwire::FrameWriter().subpacket(whole.substr(1000, 1000), modemwire::FrameEnd::ZCRCG);
        // Letters need no escape, so this is byte 1500 of the file: 's' turns into 'r', another
        // plausible letter that only the check can expose.
        damaged[500] ^= 0x01;
        host.write(damaged);
        askedAgainAt = host.expect({Frame::ZRPOS}).position();
        // The client goes back to 1000, where the damaged piece began, and not to the bad byte. A
        // new ZDATA header with that position has to come before the data are sent again.
        host.sendBinary(Frame::ZDATA, askedAgainAt);
        host.sendSubpacket(whole.substr(1000, 1000), modemwire::FrameEnd::ZCRCG);
        host.sendSubpacket(whole.substr(2000), modemwire::FrameEnd::ZCRCE);
        host.sendBinary(Frame::ZEOF, 3000);
        (void)host.expect({Frame::ZRINIT});
        host.sendHex(Frame::ZFIN, 0, 0);
        (void)host.expect({Frame::ZFIN});
        host.write("OO");
        (void)host.expect({Frame::ZACK});
    };
    startHost();
    EXPECT_EQ(run(), RunResult::Completed);
    EXPECT_EQ(askedAgainAt, 1000u);
    EXPECT_EQ(platform::readFile(folder.path(kReceive + "b00001.ans")), whole);
}

TEST_F(Exchange, ASkippedAnswerIsRefusedAndKeptAsFarAsItCame)
{
    const modembank::Answer answer = answerOf(std::string(5000, 'x'));
    Header refusal;
    options.exchange = [&](modembank::Host& host) {
        const std::string information = answer.name + '\0' + "5000";
        (void)offerFile(host, information);
        // The skip comes after the offer was accepted, so the client has to refuse amid the data:
        // it answers with ZFERR, and the bank's ZABORT closes the transfer.
        skip = true;
        host.sendBinary(Frame::ZDATA, 0);
        host.sendSubpacket(answer.bytes.substr(0, 1000), modemwire::FrameEnd::ZCRCG);
        refusal = host.expect({Frame::ZFERR});
        host.sendBinary(Frame::ZABORT, 0);
    };
    startHost();
    EXPECT_EQ(run(), RunResult::Completed);
    EXPECT_EQ(refusal.type, Frame::ZFERR);
    EXPECT_TRUE(appended.empty());
    EXPECT_FALSE(folder.exists(kReceive + "b00001.ans"));
}

TEST_F(Exchange, QueuesOnlyTheLineOfAFileThatCameWholeInThisSession)
{
    folder.write(kReceive + "counter.dat", "00042");
    const auto lineOf = [](std::string_view name) {
        // The fields before the name take 8 + 6 + 6 = 20 characters and the name is padded to 12,
        // which is why the check at the end reads substr(20, 12).
        return formatText("00000000%06d%06d%-12s %-8s%s", 17, 5000, std::string(name).c_str(), "90000009", "answer");
    };
    std::vector<bool> answered;
    options.exchange = [&](modembank::Host& host) {
        (void)offerFile(host, std::string("b00001.ans\0", 11) + "5000");
        skip = true;
        host.sendBinary(Frame::ZDATA, 0);
        host.sendSubpacket(std::string(1000, 'x'), modemwire::FrameEnd::ZCRCG);
        (void)host.expect({Frame::ZFERR});
        host.sendBinary(Frame::ZABORT, 0);
        for (const std::string_view name : {"b00001.ans", "never.ans", "counter.dat"})
            answered.push_back(host.query(3, lineOf(name)).has_value());
        // The test does not set skip back, yet this answer is taken: a skip holds for one file
        // only.
        answered.push_back(host.deliver({.number = 2,
                                         .name = "b00002.ans",
                                         .bytes = "the answer",
                                         .type = 17,
                                         .comment = "answer",
                                         .receiptId = "90000010"}));
    };
    startHost();
    EXPECT_EQ(run(), RunResult::Completed);
    // The skipped file, a name that never came, and a file of the folder that did not come now, are refused.
    EXPECT_THAT(answered, testing::ElementsAre(false, false, false, true));
    ASSERT_EQ(appended.size(), 1u);
    EXPECT_EQ(appended[0].substr(20, 12), "b00002.ans  ");
}

TEST_F(Exchange, TheBankStopsAnAnswerThatTheUserSkipsWhenItHearsSo)
{
    // 4 MiB, far more than should be under way when the refusal arrives. The limit of half of it
    // below leaves room for what was sent before the bank heard.
    constexpr std::size_t kLength = 4 << 20;
    const modembank::Answer answer = answerOf(std::string(kLength, 'x'));
    // The client prints the name of the file it receives, and the skip is set at that moment,
    // while the bank is still sending.
    onPrint = [this](std::string_view text) {
        if (text.find("b00001.ans") != text.npos)
            skip = true;
    };
    bool delivered = true;
    std::uint32_t sentUntil = 0;
    options.exchange = [&](modembank::Host& host) {
        delivered = host.deliver(answer);
        sentUntil = host.sentUntil;
    };
    startHost();
    EXPECT_EQ(run(), RunResult::Completed);
    EXPECT_FALSE(delivered);
    EXPECT_LT(sentUntil, kLength / 2);
    EXPECT_TRUE(appended.empty());
}

/// The host takes the answer to a query after that many seconds of silence, with a line wait of one second; or
/// never, with nothing.
class LateAcknowledgement : public Exchange, public testing::WithParamInterface<std::optional<int>> {};

TEST_P(LateAcknowledgement, IsWaitedForAsLongAsTheLineIsWaitedForAnywhere)
{
    // Must be set before the host starts. With waits of one second, two seconds of silence span
    // two waits.
    setSetting("SetMod", "LineWait", "1");
    const std::optional<int> after = GetParam();
    std::string heard;
    std::optional<std::pair<int, std::uint32_t>> taken;
    options.exchange = [&](modembank::Host& host) {
        host.command(kQuery, query(4));
        (void)host.expect({Frame::ZDATA});
        (void)host.readSubpacket();
        // When no acknowledgement is to come, the bank listens for 8 seconds, longer than the five
        // one-second waits after which the client gives up, so its cancel sequence is still heard.
        heard = host.listen(after.value_or(8));
        if (!after)
            return;
        host.sendHex(Frame::ZACK, 0, kCommand | kQuery);
        const Header done = host.expect({Frame::ZCOMPL});
        taken = std::pair(done.flags(), done.number());
        host.sendHex(Frame::ZFIN, 0, 0);
        (void)host.listen(2);
    };
    startHost();
    EXPECT_EQ(run(), after ? RunResult::Completed : RunResult::Failed);
    if (after) {
        EXPECT_THAT(heard, testing::Not(HasSubstr(std::string(modemwire::kCanit))));
        EXPECT_EQ(taken, std::pair(0x84, 0u));
    } else {
        // Five waits of silence end the exchange, as they do in a file.
        EXPECT_THAT(heard, HasSubstr(std::string(modemwire::kCanit)));
        EXPECT_THAT(printed, HasSubstr("Банк не отвечает 1 с"));
    }
}

// Quiet for two of the client's waits, and for good.
INSTANTIATE_TEST_SUITE_P(Hosts, LateAcknowledgement, testing::Values(std::optional<int>(2), std::nullopt),
                         [](const testing::TestParamInfo<std::optional<int>>& info) {
                             return info.param ? "AfterTwoWaits" : "Never";
                         });

TEST_F(Exchange, AFileThatCannotBeReadIsNotSent)
{
    const std::string line = queueFile("c00001.req", "payment");
    // The queued name stays, but a folder now bears it. The name is therefore found and still
    // cannot be read as a file, and the command is refused with 0x82.
    platform::removeFile(folder.path(kSend + "c00001.req"));
    folder.write(kSend + "c00001.req/inside", "a folder now");
    std::pair<int, std::uint32_t> done;
    options.exchange = [&](modembank::Host& host) {
        done = completion(host, 0, kSendFiles, std::string("c00001.req\0", 11));
    };
    startHost();
    EXPECT_EQ(run(), RunResult::Completed);
    EXPECT_EQ(done, std::pair(0x82, 0u));
}

/// The user leaves in the middle of the exchange, the line being the module's own serial port or the system's modem.
class StoppedExchange : public Exchange, public testing::WithParamInterface<dialink::LineMode> {
protected:
    // The old folder is noted in the initializer list, before the body changes to the test's own.
    StoppedExchange() : previous_(std::filesystem::current_path())
    {
        // The system's modem layer leaves the port settings of each call in the current folder.
        std::filesystem::current_path(folder.path());
        // Only the system's modem needs these settings: they switch to the driver and name the
        // fixture's line as its device.
        if (GetParam() == dialink::LineMode::Tapi) {
            setSetting("SetMod", "useDrv", "1");
            setSetting("SetMod", "DevName", line);
        }
    }
    // This body runs before the base classes are destroyed, so the process has left the test's
    // folder by the time the fixture goes.
    ~StoppedExchange() override { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

TEST_P(StoppedExchange, TheBankHearsTheAbort)
{
    // As the session window does for its exit: the state first, then the module's stop function.
    onPrint = [this, stopped = false](std::string_view) mutable {
        // The search runs over all that was printed, since the words may arrive in pieces. They
        // stay there afterwards, so the flag keeps later prints from stopping the session again.
        if (!stopped && printed.find("Leave now") != std::string::npos) {
            stopped = true;
            state = contracts::ChannelState::Ending;
            block.stop();
        }
    };
    std::string lastWords;
    options.exchange = [&](modembank::Host& host) {
        host.command(kShowText, "\x0a"
                                "Leave now\n");
        lastWords = host.listen(3);
    };
    startHost();
    EXPECT_EQ(run(), RunResult::Failed);
    EXPECT_THAT(lastWords, HasSubstr(std::string(modemwire::kCanit)));
    // The user asked for this end, so no error box may appear although run() gives Failed.
    EXPECT_TRUE(boxes.errors.empty());
}

INSTANTIATE_TEST_SUITE_P(EachLine, StoppedExchange, testing::Values(dialink::LineMode::Serial, dialink::LineMode::Tapi),
                         [](const testing::TestParamInfo<dialink::LineMode>& info) {
                             return info.param == dialink::LineMode::Tapi ? "SystemModem" : "SerialPort";
                         });

}  // namespace

namespace {

// The bank names the file in its line in other letters than in its offer, as a bank whose own folders do not tell
// case apart may.
TEST_F(Exchange, QueuesTheLineOfAFileThatItNamesInOtherLetters)
{
    std::optional<std::string> answeredQuery;
    options.exchange = [&](modembank::Host& host) {
        (void)offerFile(host, std::string("B00001.ANS\0", 11) + "5 0 100644");
        host.sendBinary(Frame::ZDATA, 0);
        host.sendSubpacket("hello", modemwire::FrameEnd::ZCRCE);
        host.sendBinary(Frame::ZEOF, 5);
        (void)host.expect({Frame::ZRINIT});
        // This ZFIN closes only the file transfer: after "OO" and the client's ZACK the bank can
        // go on with commands, as the query below does.
        host.sendHex(Frame::ZFIN, 0, 0);
        (void)host.expect({Frame::ZFIN});
        host.write("OO");
        (void)host.expect({Frame::ZACK});
        // The line has the offered type of letters changed, b00001.ans for B00001.ANS, and must
        // still match the file that came.
        answeredQuery =
            host.query(3, formatText("00000000%06d%06d%-12s %-8s%s", 17, 5, "b00001.ans", "90000009", "answer"));
    };
    startHost();
    EXPECT_EQ(run(), RunResult::Completed);
    // The file keeps the letters of the offer, not those of the line.
    EXPECT_TRUE(platform::isFile(folder.path(kReceive + "B00001.ANS")));
    EXPECT_TRUE(answeredQuery.has_value()) << "the answer that came whole is refused";
    EXPECT_EQ(appended.size(), 1u);
}

}  // namespace
