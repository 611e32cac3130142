// An answer that a session was storing when the program stopped, over either line, and the start and the session
// after: the answer once, with one row, and what archives unpacked into the receive folder kept. Over the modem line
// the bank has a file for delivered once it is whole, and may never ask for its row: such a file stays.

#include "tests/exchange/bank_line.h"
#include "tests/support/exchange/exchange.h"

#include "account/leftovers.h"
#include "account/query_table.h"
#include "account/user.h"
#include "contracts/queue_services.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "tests/support/file_faults/file_faults.h"

#include <gmock/gmock.h>

#include <map>

#include <thread>
#include <tuple>

namespace {

using account::QueueBase;
using modemwire::Frame;
using modemwire::FrameEnd;
using test::Exchange;
using testing::ElementsAre;
using testing::SizeIs;

/// A file that a received archive unpacked, which no row names, under a name of the receive folder's counter.
constexpr std::string_view kUnpacked = "c00001.req";
constexpr std::string_view kUnpackedText = "unpacked from an archive";

/// Every name that the bank's answers would take, taken by the user's own files, so that each answer is stored
/// under a name of the counter, as it would be under a name that a row cannot hold.
void takeTheBanksNames()
{
    constexpr int kNames = 200;
    for (int number = 1; number <= kNames; ++number)
        ASSERT_TRUE(platform::writeFile(account::getRecievePath() + formatText("B%06d.ANS", number), "taken"));
    ASSERT_TRUE(platform::writeFile(account::getRecievePath() + std::string(kUnpacked), kUnpackedText));
}

/// The receive folder before a letter from the bank: no answer, and no row.
void clearAnswers()
{
    account::QueryTable incoming(QueueBase::Incoming);
    while (incoming.getFirst())
        ASSERT_TRUE(incoming.deleteRecord());
    for (const platform::FileInfo& file : platform::listFolder(account::getRecievePath())) {
        if (file.name.starts_with("c0") && file.name != kUnpacked) {
            ASSERT_TRUE(platform::removeFile(account::getRecievePath() + file.name));
        }
    }
}

/// The counted files of the receive folder but the unpacked one, and every note.
std::vector<std::string> storedAnswers()
{
    std::vector<std::string> names;
    for (const platform::FileInfo& file : platform::listFolder(account::getRecievePath()))
        if ((file.name.starts_with("c0") && file.name != kUnpacked) || file.name.starts_with(".~"))
            names.push_back(file.name);
    return names;
}

/// The session, killed at the `killAt`th file event after the answer has come whole; it runs on by itself once the
/// answer's note is settled, as the steps after that are no longer between the file and its row.
bool runKilledAfterTheAnswerCame(int killAt)
{
    const test::FileEventWatch watch([killAt](const test::FileEvent& event, long result) {
        if (event.call == test::FileCall::Sync && event.path.ends_with(".prt") && result >= 0)
            test::dieAtFileEvent(killAt);
        if (event.call == test::FileCall::Delete && event.path.find(account::kUnqueuedAnswerNote) != std::string::npos)
            test::clearFileFaults();
    });
    return Exchange::runSession() == 0;
}

/// After the stop: the start, and the next session, which has the answer again from the bank.
void expectOneAnswerAfterRestart(const std::function<std::size_t()>& waitingAnswers)
{
    account::initAllBase();
    account::sweepLeftovers(std::chrono::seconds(-2));  // as a start much later would
    ASSERT_EQ(Exchange::runSession(), 0);

    const std::vector<std::string> rows = Exchange::columnOf(QueueBase::Incoming, "SOURCE");
    ASSERT_THAT(rows, SizeIs(1));
    EXPECT_EQ(storedAnswers(), rows);
    EXPECT_EQ(platform::readFile(account::getRecievePath() + std::string(kUnpacked)), kUnpackedText);
    EXPECT_EQ(waitingAnswers(), 0U);
}

TEST(AnswerStop, OverTcpIpAStopBetweenTheAnswerAndItsRowLeavesOneCopyAndOneRow)
{
    Exchange exchange;
    ASSERT_EQ(Exchange::runSession(), 0);  // the bank's first letter
    takeTheBanksNames();
    const int points = test::runAtEachKillPoint({
        .prepare =
            [&] {
                clearAnswers();
                exchange.bank().queue(practicebank::letter("stopped", "a letter stored when the program stopped"));
            },
        .run = runKilledAfterTheAnswerCame,
        .check = [&](bool) { expectOneAnswerAfterRestart([&] { return exchange.bank().waitingAnswers(); }); },
    });
    EXPECT_GT(points, 5);
}

/// The practice bank on the modem line.
class ModemAnswerStop : public test::BankLine {
protected:
    ModemAnswerStop()
    {
        person.emplace(practice);
        EXPECT_TRUE(core::getFunction(contracts::kQueueLibrary, contracts::kLoadCryptoDll)());
    }

    std::optional<test::LoggedIn> person;
};

/// The bank cuts the line at one step of the session, the steps between a file and the query that queues it among
/// them; the next session has the answer again.
class ModemAnswerCut : public ModemAnswerStop, public testing::WithParamInterface<int> {};

TEST_P(ModemAnswerCut, LeavesOneCopyAndOneRow)
{
    startLine();
    ASSERT_EQ(Exchange::runSession(), 0);  // the bank's first letter
    takeTheBanksNames();
    clearAnswers();
    bank.queue(practicebank::letter("cut", "a letter stored when the line was cut"));
    options.cutAfterStep = GetParam();
    std::ignore = Exchange::runSession();
    options.cutAfterStep = 0;
    ASSERT_EQ(Exchange::runSession(), 0);

    ASSERT_THAT(Exchange::columnOf(QueueBase::Incoming, "SOURCE"), SizeIs(1));
    EXPECT_EQ(storedAnswers(), Exchange::columnOf(QueueBase::Incoming, "SOURCE"));
    EXPECT_EQ(platform::readFile(account::getRecievePath() + std::string(kUnpacked)), kUnpackedText);
    EXPECT_EQ(bank.waitingAnswers(), 0U);
}

INSTANTIATE_TEST_SUITE_P(EachStep, ModemAnswerCut, testing::Range(1, 16));

/// What stands in the receive folder, by name; the counter's own file aside.
std::map<std::string, std::string> receivedFiles()
{
    std::map<std::string, std::string> files;
    for (const platform::FileInfo& file : platform::listFolder(account::getRecievePath()))
        if (!file.isFolder && file.name != "counter.dat")
            files[file.name] = platform::readFile(account::getRecievePath() + file.name).value_or("");
    return files;
}

/// A file as the bank sends it over the line and has it delivered once the client's next offer comes, with no query 3
/// to queue it, as for what the bank's archives unpack.
void sendWithoutItsRow(modembank::Host& host, std::string_view name, std::string_view bytes)
{
    const std::string information = std::string(name) + '\0' + std::to_string(bytes.size()) + " 0 100644";
    for (const Frame answer : {Frame::ZRINIT, Frame::ZRPOS}) {
        host.sendBinary(Frame::ZFILE, 0);
        host.sendSubpacket(information, FrameEnd::ZCRCW);
        (void)host.expect({answer});
    }
    host.sendBinary(Frame::ZDATA, 0);
    host.sendSubpacket(bytes, FrameEnd::ZCRCE);
    host.sendBinary(Frame::ZEOF, static_cast<std::uint32_t>(bytes.size()));
    (void)host.expect({Frame::ZRINIT});
}

/// After the cut, what the user does next: a session, or a start of the program much later.
class ModemFileWithoutRow : public ModemAnswerStop, public testing::WithParamInterface<bool> {};

TEST_P(ModemFileWithoutRow, OutlivesACutLineAndWhatComesAfter)
{
    const std::string bytes = "a notice that the bank sends and never queues";
    int calls = 0;
    options.exchange = [&](modembank::Host& host) {
        // The client dials again after the cut, and that call ends in good order, as do the later ones.
        if (calls++ > 0)
            return;
        sendWithoutItsRow(host, "notice.txt", bytes);
        throw std::runtime_error("the line is cut");
    };
    startLine();
    ASSERT_EQ(Exchange::runSession(), 0);
    ASSERT_EQ(receivedFiles()["notice.txt"], bytes);

    const bool nextIsASession = GetParam();
    if (nextIsASession) {
        ASSERT_EQ(Exchange::runSession(), 0);
    } else {
        account::initAllBase();
        account::sweepLeftovers(std::chrono::seconds(-2));  // as a start much later would
    }
    EXPECT_EQ(calls, nextIsASession ? 3 : 2);
    EXPECT_EQ(receivedFiles(), (std::map<std::string, std::string>{{"notice.txt", bytes}}));
    EXPECT_THAT(Exchange::columnOf(QueueBase::Incoming, "SOURCE"), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Then, ModemFileWithoutRow, testing::Bool(), [](const testing::TestParamInfo<bool>& info) {
    return info.param ? "ASession" : "AStartsSweep";
});

/// The workstation is killed at each write, sync, rename and deletion from the first piece of a file on, through the
/// query 3 that queues it, to the end of the session; after each kill the program starts again and the next session
/// has the same file again from the bank, with its query 3. With the bank's name free, and taken by other bytes, so
/// that the file takes a name of the receive folder's counter.
class ModemAnswerKill : public ModemAnswerStop, public testing::WithParamInterface<bool> {};

TEST_P(ModemAnswerKill, LeavesTheFileOnceWithOneRow)
{
    startLine();
    ASSERT_EQ(Exchange::runSession(), 0);  // the bank's first letter
    const bool namesTaken = GetParam();
    if (namesTaken)
        takeTheBanksNames();
    std::map<std::string, std::string> before;
    std::string answer;
    const int points = test::runAtEachKillPoint({
        .prepare =
            [&] {
                clearAnswers();
                for (const auto& [name, bytes] : receivedFiles()) {
                    if (name.starts_with(".~") || name.ends_with(".prt")) {
                        ASSERT_TRUE(platform::removeFile(account::getRecievePath() + name));
                    }
                }
                // Long enough for several pieces, so that the file is cut short too, and goes on where it stopped.
                bank.queue(practicebank::letter("killed", std::string(3000, 'k')));
                answer = office.nextAnswer(0).value().bytes;
                before = receivedFiles();
            },
        .run =
            [](int killAt) {
                const test::FileEventWatch watch([killAt, armed = false](const test::FileEvent& event, long) mutable {
                    if (!armed && event.call == test::FileCall::Write && event.path.ends_with(".prt")) {
                        armed = true;
                        test::dieAtFileEvent(killAt);
                    }
                });
                return Exchange::runSession() == 0;
            },
        .check =
            [&](bool) {
                // The file under its name, if the kill came after the rename: the bank may have it for delivered.
                std::optional<std::string> whole;
                for (const auto& [name, bytes] : receivedFiles())
                    if (bytes == answer && !name.ends_with(".prt"))
                        whole = name;
                account::initAllBase();
                account::sweepLeftovers(std::chrono::seconds(-2));
                if (whole) {
                    EXPECT_TRUE(receivedFiles()[*whole] == answer) << *whole << " is gone after the start";
                }
                ASSERT_EQ(Exchange::runSession(), 0);

                const std::vector<std::string> rows = Exchange::columnOf(QueueBase::Incoming, "SOURCE");
                ASSERT_THAT(rows, SizeIs(1));
                if (whole) {
                    EXPECT_EQ(rows[0], *whole);
                }
                std::map<std::string, std::string> added;
                for (const auto& [name, bytes] : receivedFiles())
                    if (!before.contains(name) && !name.starts_with(".~kept-"))
                        added[name] = bytes;
                EXPECT_EQ(added, (std::map<std::string, std::string>{{rows[0], answer}}));
                EXPECT_EQ(platform::readFile(account::getRecievePath() + std::string(kUnpacked)),
                          namesTaken ? std::optional<std::string>(kUnpackedText) : std::nullopt);
                EXPECT_EQ(bank.waitingAnswers(), 0U);
            },
    });
    EXPECT_GT(points, 10);
}

INSTANTIATE_TEST_SUITE_P(BanksName, ModemAnswerKill, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "Taken" : "Free"; });

}  // namespace
