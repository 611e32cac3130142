// The modem channel with the real modules, as an unattended session runs it, against the practice bank's modem line.

#include "tests/exchange/bank_line.h"
#include "tests/support/clock_shift/clock_shift.h"
#include "tests/support/qt/windows.h"

#include "account/user.h"
#include "contracts/queue_services.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "platform/serial/serial_port.h"

#include <future>
#include <gmock/gmock.h>
#include <thread>

namespace {

using account::QueueBase;
using practicebank::kPaymentType;
using test::Exchange;
using testing::ElementsAre;
using testing::HasSubstr;

const std::string kOrder = "[PAYMENT]\r\nDOC_NUM = 9\r\nSUM = 54321\r\n";

using test::BankLine;

/// The session with the real modules, in this process, as an unattended start runs it.
class ModemExchange : public BankLine {
protected:
    ModemExchange()
    {
        person.emplace(practice);
        EXPECT_TRUE(core::getFunction(contracts::kQueueLibrary, contracts::kLoadCryptoDll)());
    }

    std::optional<test::LoggedIn> person;
};

TEST_F(ModemExchange, APaymentReachesTheBankAndItsAnswerTheUser)
{
    Exchange::prepare(kPaymentType, kOrder);
    startLine();
    ASSERT_EQ(Exchange::runSession(), 0);
    stopLine();

    const auto documents = bank.documents();
    ASSERT_EQ(documents.size(), 1U);
    EXPECT_THAT(documents[0].content, HasSubstr("SUM = 54321"));
    EXPECT_THAT(documents[0].signers, ElementsAre(Exchange::kDirector, Exchange::kAccountant));
    EXPECT_THAT(Exchange::columnOf(QueueBase::Outgoing, "STAT"), ElementsAre("1"));
    EXPECT_THAT(Exchange::columnOf(QueueBase::Outgoing, "ID_RECEIVE"), ElementsAre(documents[0].receiptId));
    EXPECT_THAT(Exchange::columnOf(QueueBase::Incoming, "TYPE"), ElementsAre("3", "17"));
    EXPECT_EQ(bank.waitingAnswers(), 0U);
    EXPECT_EQ(Exchange::decodeAnswers(), 2);
}

TEST_F(ModemExchange, AnAnswerPutIntoTheOutboxWhileTheBankRunsComesWithTheNextSession)
{
    startLine();
    ASSERT_EQ(Exchange::runSession(), 0);
    EXPECT_THAT(Exchange::columnOf(QueueBase::Incoming, "TYPE"), ElementsAre("3"));

    // Another hand on the bank's folder, as a clerk's would be; the client calls again at once, on the same line.
    practicebank::Bank(practice.storedPath("BANK")).queue(practicebank::letter("later", "a later letter"));
    ASSERT_EQ(Exchange::runSession(), 0);
    stopLine();
    EXPECT_THAT(Exchange::columnOf(QueueBase::Incoming, "TYPE"), ElementsAre("3", "3"));
    EXPECT_EQ(bank.waitingAnswers(), 0U);
}

TEST_F(ModemExchange, ClosingTheWindowWhileTheBankHoldsAPaymentsReceiptStopsTheExchangeAndKeepsThePaymentReady)
{
    Exchange::prepare(kPaymentType, kOrder);
    std::atomic<bool> taken = false;
    std::string offered;
    std::string heard;
    options.exchange = [&](modembank::Host& host) {
        host.showText("Учебный банк принимает документы\n"_dos);
        offered = host.query(1, {}).value_or("");
        taken = true;
        // The receipt would come next; the bank says nothing more until the client has gone.
        heard = host.listen(30);
    };
    startLine();

    QString message;
    test::ModalScript script;
    script
        .then([&](QWidget& session) {
            ASSERT_TRUE(test::waitUntil([&] { return taken.load(); }));
            session.close();
        })
        .then([&](QWidget& box) {
            message = test::labelsOf(box);
            test::pressKey(Qt::Key_Return);
        });
    const int result = core::getFunction(contracts::kSessionLibrary,
                                         contracts::kCallMakeSeance)(Exchange::kDirector, test::Practice::kPassPhrase);
    stopLine();

    EXPECT_EQ(result, 10);
    EXPECT_EQ(message, "Сеанс связи прерван пользователем");
    EXPECT_THAT(offered, HasSubstr("c00001.req"));
    EXPECT_THAT(heard, HasSubstr(std::string(modemwire::kCanit)));
    EXPECT_THAT(bank.documents(), testing::IsEmpty());
    EXPECT_THAT(Exchange::columnOf(QueueBase::Outgoing, "STAT"), ElementsAre("0"));
    EXPECT_THAT(Exchange::columnOf(QueueBase::Outgoing, "ID_RECEIVE"), ElementsAre(""));
}

/// The line is cut at one step of the session; the next session sends and receives what is left, once.
class CutModemLine : public ModemExchange, public testing::WithParamInterface<int> {};

TEST_P(CutModemLine, NothingIsLostOrDoubled)
{
    options.cutAfterStep = GetParam();
    Exchange::prepare(kPaymentType, kOrder);
    startLine();
    ASSERT_EQ(Exchange::runSession(), 0);
    stopLine();

    const auto documents = bank.documents();
    ASSERT_EQ(documents.size(), 1U);
    EXPECT_THAT(Exchange::columnOf(QueueBase::Outgoing, "ID_RECEIVE"), ElementsAre(documents[0].receiptId));
    EXPECT_THAT(Exchange::columnOf(QueueBase::Incoming, "TYPE"), ElementsAre("3", "17"));
    EXPECT_EQ(bank.waitingAnswers(), 0U);
}

INSTANTIATE_TEST_SUITE_P(EachStep, CutModemLine, testing::Range(1, 16));

}  // namespace

namespace {

/// frontdesk on its own, as a scheduler starts it.
class UnattendedModem : public BankLine {
protected:
    // A second of silence is as good as the usual hundred, and the test need not wait that long.
    UnattendedModem() { practice.configure("SetMod", "LineWait", "1"); }

    platform::ProcessResult runFrontdesk()
    {
        startLine();
        const std::vector<std::string> words{"-" + practice.path(), "@Администратор",
                                             "~4,0,DEFAULT,Директор," + std::string(test::Practice::kPassPhrase)};
        return platform::runProcess({"frontdesk", words}).value();
    }

    static constexpr int kExchangeFailed = 6;
};

TEST_F(UnattendedModem, ALineThatGoesSilentFailsTheRunAndSaysWhy)
{
    std::string heard;
    options.exchange = [&](modembank::Host& host) { heard = host.listen(5); };
    const platform::ProcessResult result = runFrontdesk();
    stopLine();

    EXPECT_EQ(result.exitCode, kExchangeFailed) << result.output;
    EXPECT_THAT(result.output, HasSubstr("Сеанс связи не выполнен:"));
    EXPECT_THAT(result.output, HasSubstr("Банк не отвечает 1 с"));
    EXPECT_THAT(heard, HasSubstr(std::string(modemwire::kCanit)));
}

/// A bank's host that answers the modem's commands, logs the client in, and then says nothing until the client hangs
/// up, or for half a minute, when it takes its line away. `loggedIn` runs once the password has come. Gives what it
/// heard after that; throws when the client went away before the login.
std::string logInAndSaySilent(const std::string& linePath, const std::function<void()>& loggedIn)
{
    std::string device;
    auto line = serial::SerialPort::openPseudoTerminal(device);
    auto keptOpen = line ? serial::SerialPort::open(device) : std::nullopt;
    if (!line || !keptOpen || !keptOpen->configure({}) || !serial::nameDevice(device, linePath))
        throw std::runtime_error("no line");
    const auto readLine = [&] {
        std::string text;
        while (const auto byte = line->readByte(std::chrono::seconds(30)))
            if (*byte == '\r')
                return text;
            else if (*byte != '\n')
                text += static_cast<char>(*byte);
        throw std::runtime_error("the client said nothing");
    };
    for (std::string command = readLine(); command.find("ATD") == std::string::npos; command = readLine()) {
        keptOpen.reset();  // the client has the line now, and its hang-up is the call's end
        if (!command.empty())
            (void)line->write("\r\nOK\r\n");
    }
    // The client wakes the host with empty lines before it gives its login.
    (void)line->write("\r\nCONNECT 19200\r\n\r\nlogin: ");
    while (readLine().empty()) {
    }
    (void)line->write("\r\npassword: ");
    (void)readLine();
    (void)line->write("\r\nWelcome\r\n");
    loggedIn();
    std::string heard;
    const auto givesUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!line->hungUp() && std::chrono::steady_clock::now() < givesUp)
        if (const auto byte = line->readByte(std::chrono::seconds(1)))
            heard += static_cast<char>(*byte);
    platform::removeFile(linePath);
    return heard;
}

TEST_F(UnattendedModem, AHostThatNeverStartsTheExchangeFailsTheRunOnceTheCallsTwoMinutesAreOver)
{
    // No setting shortens the call's two minutes: the program's clock jumps past them once the host has logged it in.
    const test::ClockShift clock;
    auto host =
        std::async(std::launch::async, logInAndSaySilent, linePath, [&] { clock.jump(std::chrono::minutes(3)); });
    while (!platform::exists(linePath))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    const std::vector<std::string> words{"-" + practice.path(), "@Администратор",
                                         "~4,0,DEFAULT,Директор," + std::string(test::Practice::kPassPhrase)};
    const platform::ProcessResult result = platform::runProcess({"frontdesk", words}).value();
    EXPECT_EQ(result.exitCode, kExchangeFailed) << result.output;
    const std::string heard = host.get();

    EXPECT_THAT(result.output, HasSubstr("Сеанс связи не выполнен:"));
    EXPECT_THAT(result.output, HasSubstr("Банк не начал обмен за 2 минуты"));
    // The client hung up without a word once the time was over, and sent nothing.
    EXPECT_EQ(heard, "");
}

TEST_F(UnattendedModem, ALineCutInTheMiddleOfAFileIsReportedWithTheReasonOfTheLastCall)
{
    options.exchange = [&](modembank::Host& host) {
        const std::string information = std::string("b000009.ans") + '\0' + "3000 0 100644";
        for (int offers = 0; offers < 2; ++offers) {
            host.sendBinary(modemwire::Frame::ZFILE, 0);
            host.sendSubpacket(information, modemwire::FrameEnd::ZCRCW);
            (void)host.expect({offers == 0 ? modemwire::Frame::ZRINIT : modemwire::Frame::ZRPOS});
        }
        host.sendBinary(modemwire::Frame::ZDATA, 0);
        host.sendSubpacket(std::string(1000, 'x'), modemwire::FrameEnd::ZCRCG);
        // The bank goes away with its line, so that the client's next call finds none.
        line.request_stop();
        platform::removeFile(linePath);
        throw std::runtime_error("the line is cut");
    };
    const platform::ProcessResult result = runFrontdesk();

    EXPECT_EQ(result.exitCode, kExchangeFailed) << result.output;
    EXPECT_THAT(result.output, HasSubstr("Сеанс связи не выполнен:"));
    EXPECT_THAT(result.output, HasSubstr("Ошибка открытия соединения."));
    // The line as the system names it, and why it could not be opened.
    EXPECT_THAT(result.output, HasSubstr("/BANK/modem-line"));
    EXPECT_THAT(result.output, HasSubstr("No such file or directory"));
    EXPECT_THAT(result.output, testing::Not(HasSubstr("BANK\\modem-line")));
}

}  // namespace
