/*
 * Runs whole modem sessions against a simulated bank host and checks what both sides hold
 * afterwards. A test fills the payment queue and the bank's answers, adjusts the host options or
 * the settings, and starts the host before it runs the session. The checks then read the bank's
 * stores, the client's queue records, the receive folder, the error boxes and the window text. The
 * two suites that break an exchange off share one body, finishesInTwoCalls(), so every break point
 * has to lead to the same end state.
 */
#include "comm/modem/session.h"
#include "comm/modem/settings.h"
#include "comm/modem/tests/line_fixture.h"
#include "comm/modem/wire/frames.h"
#include "kernel/data/text/text.h"
#include "platform/os/file_system.h"

#include <gmock/gmock.h>

namespace {

using contracts::RunResult;
using modemwire::Frame;
using testing::HasSubstr;
using testing::Not;

class Transport : public testing::Test, protected test::ModemLine {
protected:
    // The number is the queue's size before the push plus one, so the first answer is 1 and the
    // second is 2. Tests compare deliveredNumbers with these, which makes the order of the calls
    // matter.
    void answerWith(std::string_view name, std::string bytes)
    {
        office.answers.push_back({.number = static_cast<int>(office.answers.size()) + 1,
                                  .name = std::string(name),
                                  .bytes = std::move(bytes),
                                  .type = kPaymentAnswerType,
                                  .comment = "answer",
                                  .receiptId = "90000001"});
    }

    /// The session window's lines as printed, with what a backspace and a percentage write over left in.
    [[nodiscard]] std::vector<std::string> shownLines() const
    {
        // For "a\r\nb" the first round takes "a" and moves to 3; the second finds no break, takes
        // "b" and leaves at 6. Since the loop still runs when from equals the size, an empty text
        // gives one empty line and a final break gives a last empty one.
        std::vector<std::string> lines;
        for (std::size_t from = 0; from <= printed.size();) {
            const std::size_t end = std::min(printed.find("\r\n", from), printed.size());
            lines.push_back(printed.substr(from, end - from));
            from = end + 2;
        }
        return lines;
    }

    /// A payment and an answer over a call that breaks off and the one after it: the bank keeps the payment whole
    /// and once, and the answer is stored whole and queued once.
    void finishesInTwoCalls()
    {
        const std::string payment = awkwardBytes(3000);
        const std::string answer = awkwardBytes(2500);
        queueFile("c00001.req", payment);
        answerWith("b00001.ans", answer);
        startHost();

        EXPECT_EQ(run(), RunResult::Completed);
        // The tests count one \x03 for each number dialled. Two therefore means that the first
        // call really broke off and that a single further call was enough.
        EXPECT_EQ(std::ranges::count(printed, '\x03'), 2);
        ASSERT_EQ(office.kept.size(), 1u);
        EXPECT_EQ(office.kept.begin()->second.bytes, payment);
        // A receipt noted by the client must belong to a payment the bank holds; otherwise a
        // payment could leave the queue without having arrived.
        for (const std::string& receipt : marked)
            EXPECT_TRUE(office.kept.contains(receipt));
        EXPECT_TRUE(outgoing.empty());
        EXPECT_EQ(office.deliveredNumbers, std::set<int>{1});
        ASSERT_FALSE(appended.empty());
        // Characters 20 to 31 of a record are the file name padded to twelve. An answer stored
        // again beside its first copy would need another name, which would fail here and in the
        // folder listing below.
        for (const std::string& line : appended)
            EXPECT_EQ(line.substr(20, 12), "b00001.ans  ");
        const auto received = platform::listFolder(folder.path(kReceive));
        ASSERT_EQ(received.size(), 1u);
        EXPECT_EQ(platform::readFile(folder.path(kReceive + received.front().name)), answer);
        EXPECT_TRUE(boxes.errors.empty());
    }

    /// The user presses the skip button once the file is shown coming in; a press before would not be for it.
    void skipWhenShown(std::string_view name)
    {
        // The name is copied into the handler because the handler outlives this call, while the
        // view might not. The name has to appear within a single printed piece of text to count.
        onPrint = [this, name = std::string(name)](std::string_view text) {
            if (text.find(name) != text.npos)
                skip = true;
        };
    }

    /// Every byte value, and runs of the ones that the line escapes.
    static std::string awkwardBytes(std::size_t size)
    {
        std::string bytes;
        // The order of the tests decides: i = 0 gives 0x18, 1 gives 0x25, 11 gives CR, and 77, a
        // multiple of both 7 and 11, gives 0x18. As 37 is odd, i * 37 passes through all 256
        // values in 256 steps, and later rounds supply values that the two special cases
        // displaced.
        for (std::size_t i = 0; bytes.size() < size; ++i)
            bytes += static_cast<char>(i % 7 == 0 ? 0x18 : i % 11 == 0 ? '\r' : (i * 37) & 0xFF);
        return bytes;
    }
};

TEST_F(Transport, SendsEachPaymentAndTakesEachAnswerOverTheLine)
{
    const std::string payment = awkwardBytes(5000);
    queueFile("c00001.req", payment);
    // The tail adds CR straight after "@", twice, a pair that the frame writer escapes although it
    // sends a CR elsewhere as it stands.
    const std::string answer = awkwardBytes(3000) + "@\r@\r";
    answerWith("b00001.ans", answer);
    startHost();

    EXPECT_EQ(run(), RunResult::Completed);
    ASSERT_EQ(office.kept.size(), 1u);
    EXPECT_EQ(office.kept.begin()->second.bytes, payment);
    EXPECT_EQ(office.kept.begin()->second.type, kPaymentType);
    EXPECT_EQ(office.kept.begin()->second.comment, "payment");
    EXPECT_THAT(marked, testing::ElementsAre("90000001"));
    ASSERT_EQ(appended.size(), 1u);
    // The record is 20 digits, a name field of 12, a space and the receipt of 8, which makes 41.
    // The digits end in 3004, the answer's length: 3000 awkward bytes and the four added ones.
    EXPECT_EQ(appended[0].substr(0, 41), "00000000000017003004b00001.ans   90000001");
    EXPECT_EQ(platform::readFile(folder.path(kReceive + "b00001.ans")), answer);
    EXPECT_EQ(office.deliveredNumbers, std::set<int>{1});
    EXPECT_THAT(printed, HasSubstr("Набираем номер 123"));
    EXPECT_THAT(printed, HasSubstr("Учебный банк принимает документы"));
    // The percentages overwrite each other by backspaces and so stay on one line here. Its start
    // and its end therefore show the first and the last percentage of the same file.
    EXPECT_THAT(shownLines(),
                testing::Contains(testing::AllOf(testing::StartsWith("c00001.req  0%"), testing::EndsWith("100%   "))));
    EXPECT_THAT(shownLines(),
                testing::Contains(testing::AllOf(testing::StartsWith("b00001.ans  0%"), testing::EndsWith("100%   "))));
    // The bank's first header starts the exchange; it is not shown as text.
    EXPECT_THAT(printed, Not(HasSubstr("\x18")));
    // Two pad characters and the escape byte open a hex header, so either of them in the window
    // would mean that protocol bytes leaked into the text.
    EXPECT_THAT(printed, Not(HasSubstr("**")));
}

TEST_F(Transport, AnAnswerThatIsThereAlreadyWithOtherBytesGetsANameOfItsOwn)
{
    folder.write(kReceive + "b00001.ans", "an older answer");
    answerWith("b00001.ans", "the new answer");
    startHost();

    EXPECT_EQ(run(), RunResult::Completed);
    EXPECT_EQ(platform::readFile(folder.path(kReceive + "b00001.ans")), "an older answer");
    ASSERT_EQ(appended.size(), 1u);
    // The new name is the client's choice, so the test takes it from the queue record. That also
    // proves that the record points at the file really written; the padding must go before it can
    // serve as a path.
    const std::string stored = appended[0].substr(20, 12);
    EXPECT_NE(stored, "b00001.ans  ");
    EXPECT_EQ(platform::readFile(folder.path(kReceive + core::stripRight(stored))), "the new answer");
}

TEST_F(Transport, AnAnswerLandsInTheReceiveFolderWhateverFolderTheBankNames)
{
    // These cover a parent folder with either kind of slash and a drive prefix without any slash.
    // The bytes repeat the name as sent, so each stored file can be matched to its answer.
    for (const std::string_view name : {"..\\b1.ans", "../b2.ans", "C:b3.ans"})
        answerWith(name, "answer " + std::string(name));
    startHost();

    EXPECT_EQ(run(), RunResult::Completed);
    EXPECT_EQ(platform::readFile(folder.path(kReceive + "b1.ans")), "answer ..\\b1.ans");
    EXPECT_EQ(platform::readFile(folder.path(kReceive + "b2.ans")), "answer ../b2.ans");
    EXPECT_EQ(platform::readFile(folder.path(kReceive + "b3.ans")), "answer C:b3.ans");
    // A name followed literally with its ".." would have put the file here, one level above the
    // receive folder.
    for (const std::string_view outside : {"b1.ans", "b2.ans", "b3.ans"})
        EXPECT_FALSE(folder.exists(kUser + std::string(outside))) << outside;
}

TEST_F(Transport, AnAnswerSkippedByTheUserWaitsForTheNextSessionWhileTheOthersCome)
{
    // The size keeps this file coming in for a while after its name is shown, so that the skip
    // falls in the middle of it.
    answerWith("b00001.ans", awkwardBytes(50000));
    answerWith("b00002.ans", "the second answer");
    skipWhenShown("b00001.ans");
    startHost();

    EXPECT_EQ(run(), RunResult::Completed);
    // Answer 1 is missing from the delivered set, which is what keeps it due for the next session;
    // a skip must not be reported to the bank as a receipt.
    EXPECT_EQ(office.deliveredNumbers, std::set<int>{2});
    ASSERT_EQ(appended.size(), 1u);
    EXPECT_EQ(appended[0].substr(20, 12), "b00002.ans  ");
    EXPECT_EQ(platform::readFile(folder.path(kReceive + "b00002.ans")), "the second answer");
    // Each file on a line of its own, under its name; the skipped one is not shown complete.
    EXPECT_THAT(shownLines(), testing::Contains(testing::AllOf(testing::StartsWith("b00001.ans  0%"),
                                                               HasSubstr("пропущен"), Not(HasSubstr("100%")))));
    EXPECT_THAT(shownLines(),
                testing::Contains(testing::AllOf(testing::StartsWith("b00002.ans  0%"), testing::EndsWith("100%   "),
                                                 Not(HasSubstr("пропущен")))));
}

TEST_F(Transport, ARefusalThatTheBankDoesNotAnswerEndsTheExchangeAndSaysWhy)
{
    // A wait of one second keeps the test short, and it is the figure that the client works with
    // when the bank falls silent.
    setSetting("SetMod", "LineWait", "1");
    options.exchange = [](modembank::Host& host) {
        host.sendBinary(Frame::ZFILE, 0);
        host.sendSubpacket(std::string("b00001.ans\0") + "5000", modemwire::FrameEnd::ZCRCW);
        (void)host.expect({Frame::ZRINIT});
        host.sendBinary(Frame::ZFILE, 0);
        host.sendSubpacket(std::string("b00001.ans\0") + "5000", modemwire::FrameEnd::ZCRCW);
        (void)host.expect({Frame::ZRPOS});
        host.sendBinary(Frame::ZDATA, 0);
        // ZCRCG tells the receiver that more data follows at once, so the client is in the middle
        // of the file when it refuses it.
        host.sendSubpacket(std::string(1000, 'x'), modemwire::FrameEnd::ZCRCG);
        (void)host.expect({Frame::ZFERR});
        (void)host.listen(3);
    };
    skipWhenShown("b00001.ans");
    startHost();

    EXPECT_EQ(run(), RunResult::Failed);
    EXPECT_THAT(printed, HasSubstr("Банк не ответил на отказ от файла"));
    EXPECT_THAT(printed, testing::Not(HasSubstr("100%")));
}

TEST_F(Transport, ALineThatGoesSilentAmidAFileEndsTheExchangeAfterFiveWaits)
{
    setSetting("SetMod", "LineWait", "1");
    std::string heard;
    options.exchange = [&](modembank::Host& host) {
        host.sendBinary(Frame::ZFILE, 0);
        // The length of 11 keeps the zero byte after the ten letters of the name. Without it the
        // literal would end at that byte, and the name would run into the size "5000".
        host.sendSubpacket(std::string("b00001.ans\0", 11) + "5000", modemwire::FrameEnd::ZCRCW);
        (void)host.expect({Frame::ZRINIT});
        host.sendBinary(Frame::ZFILE, 0);
        host.sendSubpacket(std::string("b00001.ans\0", 11) + "5000", modemwire::FrameEnd::ZCRCW);
        (void)host.expect({Frame::ZRPOS});
        host.sendBinary(Frame::ZDATA, 0);
        // The file is announced with 5000 bytes and only 1000 come, with a frame end that promises
        // more, so the client has a reason to go on waiting.
        host.sendSubpacket(std::string(1000, 'x'), modemwire::FrameEnd::ZCRCG);
        heard = host.listen(3);
    };
    startHost();

    EXPECT_EQ(run(), RunResult::Failed);
    EXPECT_THAT(printed, HasSubstr("Банк не отвечает 1 с"));
    // The client asks again after each of the first four waits, and gives up after the fifth.
    modemwire::Header again{Frame::ZRPOS};
    // The client holds 1000 good bytes, so its repeated request names that position. Its first
    // request, for the start of the file, has other bytes and is not counted.
    again.setPosition(1000);
    // Encoding the header with the real writer gives the exact bytes to look for, escapes and
    // check included.
    const std::string asked = modemwire::FrameWriter().binaryHeader(again);
    std::size_t times = 0;
    for (std::size_t at = heard.find(asked); at != heard.npos; at = heard.find(asked, at + 1))
        ++times;
    EXPECT_EQ(times, 4u);
    EXPECT_THAT(heard, HasSubstr(std::string(modemwire::kCanit)));
}

TEST_F(Transport, ALineThatGoesSilentEndsTheExchangeAsAFailureThatSaysWhy)
{
    setSetting("SetMod", "LineWait", "1");
    std::string heard;
    // The host sends no frame at all, so the wait runs out before any file is known, and the
    // client must still send its cancel sequence.
    options.exchange = [&](modembank::Host& host) { heard = host.listen(3); };
    startHost();

    EXPECT_EQ(run(), RunResult::Failed);
    EXPECT_THAT(heard, HasSubstr(std::string(modemwire::kCanit)));
    EXPECT_THAT(printed, HasSubstr("Банк не отвечает 1 с"));
    EXPECT_TRUE(boxes.errors.empty());
}

/// A host that has not started the exchange when the call's two minutes are over.
struct LateHost {
    std::string_view name;
    // False for a host that never starts the exchange; true for one that does start it, but after
    // the time allowed.
    bool startsExchange;
    std::string chatter;
};

// GoogleTest finds this by the argument's type, so it must stay in the type's own namespace.
// Failures then show the name instead of raw bytes.
void PrintTo(const LateHost& host, std::ostream* out)
{
    *out << host.name;
}

class HostThatDoesNotStartInTime : public Transport, public testing::WithParamInterface<LateHost> {};

TEST_P(HostThatDoesNotStartInTime, IsGivenUpByAnUnattendedRun)
{
    options.startsExchange = GetParam().startsExchange;
    options.chatter = GetParam().chatter;
    startHost();
    // The session's clock goes on by the call's two minutes once the host has logged the client in.
    std::atomic<bool> late = false;
    // The handler searches all the text so far rather than the new piece, so a phrase printed in
    // several pieces is still found.
    onPrint = [&](std::string_view) {
        if (printed.find("начинаем обмен") != std::string::npos)
            late = true;
    };
    dialink::Channel channel(block);
    // The clock is the real one until late is set, then jumps ahead by three minutes, past the
    // limit of two. The login thus runs in normal time, and the test need not wait out the limit.
    // The timer belongs to the channel, which is why this test builds the session itself.
    channel.setTimer(dialink::SystemTimer({.now = [&] {
        return std::chrono::steady_clock::now() + (late ? std::chrono::minutes(3) : std::chrono::minutes(0));
    }}));
    auto line = dialink::readLineSettings(*account::getZBR_INIT(), folder.path(kSend), folder.path(kReceive));
    auto phones = dialink::readPhoneList(*account::getZBR_INIT(), {});
    ASSERT_TRUE(line && phones);
    const dialink::RunSettings settings{std::move(*line), std::move(*phones), true};

    EXPECT_FALSE(dialink::modemSession(channel, settings, "demo", "secret", [](dialink::LineDriver*) {}));
    // The host thread is stopped and joined before the checks, so the call count read below can no
    // longer change.
    host.request_stop();
    host.join();
    EXPECT_TRUE(late);
    EXPECT_THAT(printed, HasSubstr("Банк не начал обмен за 2 минуты"));
    // One mark: the number is not dialled again after the host has missed its time.
    EXPECT_EQ(std::ranges::count(printed, '\x03'), 1);
    EXPECT_EQ(lineServer.completedCalls(), 0);
    EXPECT_TRUE(boxes.errors.empty());
}

std::string repeated(std::string_view text, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// A silent host; and one that talks on without a pause from the login until it starts, too late, which the client
// hears all the while and must not wait for.
INSTANTIATE_TEST_SUITE_P(Hosts, HostThatDoesNotStartInTime,
                         testing::Values(LateHost{"Silent", false, ""},
                                         LateHost{"TalkingUntilItStarts", true, repeated("Please wait\r\n", 20)}),
                         [](const testing::TestParamInfo<LateHost>& info) { return std::string(info.param.name); });

TEST_F(Transport, BusyNumbersAreLeftForTheNext)
{
    options.busyNumbers = {"111"};
    // The section is emptied first so that the list holds just these two numbers, with the busy
    // one in front.
    dropSection("PHONE");
    addPhone("111");
    addPhone("123");
    setSetting("SetMod", "ReDialNum", "1");
    startHost();

    EXPECT_EQ(run(), RunResult::Completed);
    EXPECT_THAT(printed, HasSubstr("BUSY"));
    EXPECT_THAT(printed, HasSubstr("Набираем номер 123"));
    // One mark for the busy number and one for the number that answers.
    EXPECT_EQ(std::ranges::count(printed, '\x03'), 2);
}

TEST_F(Transport, AnOverlargePacketSizeFromTheBankIsCut)
{
    // This is 16777215 bytes, far more than the whole payment. The payment must still arrive, and
    // once only.
    options.packetSize = 0xFFFFFF;
    queueFile("c00001.req", awkwardBytes(4000));
    startHost();

    EXPECT_EQ(run(), RunResult::Completed);
    EXPECT_EQ(office.kept.size(), 1u);
}

TEST_F(Transport, BadSettingsStopBeforeTheLine)
{
    const struct {
        std::string_view key, value, message;
    } cases[] = {
        {"PackSize", "4096", "Плохие параметры инициализации."},
        {"Baud", "12345", "Плохие параметры инициализации."},
        {"PortDevice", "/nonexistent/line", "Ошибка открытия соединения."},
    };
    for (const auto& [key, value, message] : cases) {
        // The old value is put back at the end of each round, so a round fails because of its own
        // key alone. The boxes are cleared for the same reason, since the check wants exactly one
        // message.
        const std::string kept = account::settingText("SetMod", key);
        setSetting("SetMod", key, value);
        boxes.clear();
        EXPECT_EQ(run(), RunResult::Failed) << key;
        EXPECT_THAT(boxes.errors, testing::ElementsAre(std::string(message))) << key;
        setSetting("SetMod", key, kept);
    }
}

TEST_F(Transport, TheLineWaitIsReadAsOneSecondToAnHour)
{
    const struct {
        std::string_view value;
        int seconds;
    } cases[] = {
        {"", dialink::kDefaultLineWait},
        {"250", 250},
        {"0", 1},
        {"-30", 1},
        {"3600", dialink::kLongestLineWait},
        {"3601", dialink::kLongestLineWait},
        {"21474837", dialink::kLongestLineWait},  // times 100 passes the int range
        {"99999999999999999999", dialink::kLongestLineWait},
    };
    // Values outside the range are drawn to its nearer end instead of being refused: "-30" gives 1
    // and "3601" gives the longest wait. The last value does not fit 64 bits either and must still
    // count as too long, not wrap round to something small.
    for (const auto& [value, seconds] : cases) {
        setSetting("SetMod", "LineWait", value);
        const auto settings = dialink::readLineSettings(*account::getZBR_INIT(), "", "");
        ASSERT_TRUE(settings) << value;
        EXPECT_EQ(settings->lineWait, seconds) << value;
    }
}

TEST_F(Transport, MissingSectionsAreTheUsersToMend)
{
    dropSection("PHONE");
    EXPECT_EQ(run(), RunResult::Failed);
    // PHONE is still missing in this second run, yet the only message it adds is the one about the
    // modem. The modem section is therefore checked first, and the order of the two drops matters.
    dropSection("SetMod");
    EXPECT_EQ(run(), RunResult::Failed);
    EXPECT_THAT(boxes.errors,
                testing::ElementsAre("Ошибка в установках для скрипт-файла", "Ошибка в установках модема"));
}

/// The line is cut at one step of the session; the next call finishes it.
class CutLine : public Transport, public testing::WithParamInterface<int> {};

TEST_P(CutLine, NoPaymentIsLostOrDoubledAndNoAnswerIsStoredTwice)
{
    // The option must be set before finishesInTwoCalls() starts the host.
    options.cutAfterStep = GetParam();
    finishesInTwoCalls();
}

// Range leaves out its upper end, so the steps are 1 to 12. A session that gains a step needs a
// higher bound here.
INSTANTIATE_TEST_SUITE_P(EachStep, CutLine, testing::Range(1, 13));

/// The user asks for the next channel at one moment of the exchange; the next call finishes it.
struct Moment {
    std::string_view name;
    /// Arms the request on the fixture's session.
    std::function<void(test::RecordingSession&)> arm;
};

void PrintTo(const Moment& moment, std::ostream* out)
{
    *out << moment.name;
}

/// Once, in the middle of the file that the window shows under `name`.
std::function<void(test::RecordingSession&)> amidFile(std::string_view name)
{
    // The view is captured as it is, so the name must outlive the handler; the callers pass
    // literals.
    return [name](test::RecordingSession& session) {
        session.onPrint = [&session, name, fired = false](std::string_view text) mutable {
            // A piece such as "37%\b\b\b" counts as progress. The first and the last percentage
            // are left out, because there the file has not begun or is already complete.
            const bool isProgress =
                text.find("%\b") != text.npos && !text.starts_with("0%") && !text.starts_with("100%");
            // The name must have been printed after the latest \x03, that is, in the present call.
            // If the name is absent the first test fails; if no \x03 is there, rfind gives npos
            // and nothing is greater than that.
            if (!fired && isProgress && session.printed.rfind(name) != std::string::npos &&
                session.printed.rfind(name) > session.printed.rfind('\x03')) {
                fired = true;
                session.state = contracts::ChannelState::NextChannel;
            }
        };
    };
}

/// Once, right after a queue callback has done its part and before the bank has heard so.
template <contracts::MarkSentCallback* contracts::SeansBlock::*callback>
std::function<void(test::RecordingSession&)> afterQueueCallback()
{
    return [](test::RecordingSession& session) {
        // The block holds plain function pointers, so the replacement cannot capture anything and
        // reaches its data through statics. Each callback given to the template has its own set,
        // and arming sets them all anew.
        static test::RecordingSession* served;
        static contracts::MarkSentCallback* original;
        static bool fired;
        served = &session;
        // The original must be saved before the next assignment overwrites it, since the
        // replacement calls it.
        original = session.block.*callback;
        fired = false;
        session.block.*callback = [](std::string_view text) {
            const contracts::QueueResult result = original(text);
            // exchange returns the old value, so only the first call changes the state. Were the
            // request repeated, the second call would be broken off as well and could not finish
            // the exchange.
            if (!std::exchange(fired, true))
                served->state = contracts::ChannelState::NextChannel;
            return result;
        };
    };
}

class NextChannel : public Transport, public testing::WithParamInterface<Moment> {};

TEST_P(NextChannel, NoPaymentIsLostOrDoubledAndNoAnswerIsStoredTwice)
{
    // Arming comes first because it replaces handlers that the session uses from its start.
    GetParam().arm(*this);
    finishesInTwoCalls();
}

const Moment kMoments[] = {
    {"SendingThePayment", amidFile("c00001.req")},
    {"ReceivingTheAnswer", amidFile("b00001.ans")},
    {"AfterMarkingSent", afterQueueCallback<&contracts::SeansBlock::markSent>()},
    {"AfterAppending", afterQueueCallback<&contracts::SeansBlock::appendReceived>()},
};

INSTANTIATE_TEST_SUITE_P(EachMoment, NextChannel, testing::ValuesIn(kMoments),
                         [](const testing::TestParamInfo<Moment>& info) { return std::string(info.param.name); });

}  // namespace
