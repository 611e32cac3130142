#include "comm/modem/exchange_line.h"
#include "comm/modem/file_transfer.h"
#include "comm/modem/tests/scripted_line.h"
#include "comm/modem/wire/frames.h"
#include "platform/os/encoding.h"
#include "tests/support/folders.h"
#include "tests/support/scripted_bank/scripted_bank.h"

#include <gmock/gmock.h>

namespace {

class FileSending : public testing::Test, protected test::RecordingSession {
protected:
    std::string send(std::string_view bytes, std::string input, dialink::Transfer expected)
    {
        const std::string path = folder.write("c00001.req", bytes);
        dialink::Channel channel(block);
        test::ScriptedLine driver(channel, settings, std::move(input));
        dialink::ExchangeLine line(driver, 1024);
        EXPECT_EQ(dialink::sendFile(line, path), expected);
        return driver.written;
    }

    test::TempFolder folder;
    dialink::LineSettings settings;
};

using OlderBlocks = FileSending;

TEST_F(FileSending, EndsTheExchangeAfterFiveSilentWaitsInAnyPhase)
{
    modemwire::FrameWriter writer;
    const std::string ready = writer.hexHeader({modemwire::Frame::ZRINIT});
    const std::string fromStart = writer.hexHeader({modemwire::Frame::ZRPOS});
    const struct {
        std::string answers;
        bool endsTheExchange;  ///< A receiver that never was there only fails this file.
    } cases[] = {
        {"", false},                        // before the receiver is ready
        {ready, true},                      // after the file offer
        {ready + fromStart, true},          // amid the data
        {ready + ready + fromStart, true},  // a second ZRINIT only waits on
        {"C", true},                        // after the header block of the older blocks
        {"C\x06"
         "C",
         true},              // after their first block
        {"\x15\x06", true},  // after the EOT
    };
    for (const auto& [answers, endsTheExchange] : cases) {
        const std::string path = folder.write("c00001.req", "short");
        dialink::Channel channel(block);
        test::ScriptedLine driver(channel, settings, answers);
        dialink::ExchangeLine line(driver, 1024, 1);
        if (!endsTheExchange) {
            EXPECT_EQ(dialink::sendFile(line, path), dialink::Transfer::TimedOut);
            continue;
        }
        try {
            (void)dialink::sendFile(line, path);
            ADD_FAILURE() << "a silent receiver was not given up";
        } catch (const dialink::CanitAbort& abort) {
            EXPECT_EQ(abort.reason, "Банк не отвечает 1 с"_dos);
        }
    }
}

TEST_F(OlderBlocks, FollowTheHeaderBlockAndEndWithAnAcknowledgedEot)
{
    // The header block, acknowledged and asked on with 'C', two more, each acknowledged, and then the EOT.
    const std::string written = send(std::string(1500, 'x'),
                                     "C\x06"
                                     "C\x06\x06\x06",
                                     dialink::Transfer::Done);
    ASSERT_EQ(written.size(), 133u + 2 * 1029 + 1);
    EXPECT_EQ(written.substr(0, 14), std::string("\x01\x00\xFF"
                                                 "c00001.req\0",
                                                 14));
    EXPECT_EQ(written.substr(133, 3), "\x02\x01\xFE");
    EXPECT_EQ(written.substr(133 + 1029, 3), "\x02\x02\xFD");
    // The last block is filled up with 0x1A.
    EXPECT_EQ(written.substr(133 + 1029 + 3 + 476, 548), std::string(548, '\x1A'));
    EXPECT_EQ(written.back(), '\x04');
}

TEST_F(OlderBlocks, AnEotThatNobodyAcknowledgesIsNoSuccess)
{
    // A NAK asks for XMODEM: 128-byte blocks with a sum. The block is taken, and each of ten EOTs refused.
    const std::string written = send("short", "\x15\x06" + std::string(10, '\x15'), dialink::Transfer::Cancelled);
    EXPECT_EQ(written.substr(0, 3), "\x01\x01\xFE");
    EXPECT_EQ(written.size(), 132u + 10);
    EXPECT_EQ(written.substr(132), std::string(10, '\x04'));
}

TEST_F(OlderBlocks, EachBlockWaitsForItsAnswerButUnderYmodemG)
{
    const std::string block1 = "\x02\x01\xFE", block2 = "\x02\x02\xFD";
    const struct {
        std::string_view answers;
        dialink::Transfer expected;
        std::vector<std::string> blocks;  ///< The data blocks written, by their first three bytes.
    } cases[] = {
        // A block refused, or asked for again as the data were, goes again; the others follow its answer.
        {"C\x06"
         "C\x15\x06\x06\x06",
         dialink::Transfer::Done,
         {block1, block1, block2}},
        {"C\x06"
         "CC\x06\x06\x06",
         dialink::Transfer::Done,
         {block1, block1, block2}},
        {"C\x06"
         "C\x06\x15\x06\x06",
         dialink::Transfer::Done,
         {block1, block2, block2}},
        // The first EOT was not taken, the second was.
        {"C\x06"
         "C\x06\x06\x15\x06",
         dialink::Transfer::Done,
         {block1, block2}},
        {"C\x06"
         "C\x06\x18",
         dialink::Transfer::Cancelled,
         {block1, block2}},
        // YMODEM-G answers no block: they all go at once, and only the EOT is acknowledged.
        {"GG\x06", dialink::Transfer::Done, {block1, block2}},
    };
    for (const auto& [answers, expected, blocks] : cases) {
        const std::string written = send(std::string(1500, 'x'), std::string(answers), expected);
        std::vector<std::string> sent;
        for (std::size_t at = 133; at + 3 <= written.size() && written[at] == '\x02'; at += 1029)
            sent.push_back(written.substr(at, 3));
        EXPECT_EQ(sent, blocks) << testing::PrintToString(answers);
    }
}

TEST_F(OlderBlocks, AFileThatCannotBeReadIsRefusedAndAnUnansweredRefusalEndsTheExchange)
{
    dialink::Channel channel(block);
    test::ScriptedLine driver(channel, settings, {});
    dialink::ExchangeLine line(driver, 1024);
    // Nobody answers the refusal with ZABORT here, which ends the exchange.
    EXPECT_THROW((void)dialink::sendFile(line, folder.path("missing.req")), dialink::CanitAbort);
    EXPECT_THAT(driver.written, testing::StartsWith("**\x18"
                                                    "B0c"));
}

}  // namespace
