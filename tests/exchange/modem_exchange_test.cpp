// The modem channel with the real modules, as an unattended session runs it, against the practice bank's modem line.

#include "starter/modembank/bank_office.h"
#include "tests/support/exchange/exchange.h"

#include "account/user.h"
#include "contracts/queue_services.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"

#include <gmock/gmock.h>
#include <thread>

namespace {

using account::QueueBase;
using practicebank::kPaymentType;
using test::Exchange;
using testing::ElementsAre;
using testing::HasSubstr;

const std::string kOrder = "[PAYMENT]\r\nDOC_NUM = 9\r\nSUM = 54321\r\n";

/// A practice installation whose channel is the modem, with the practice bank at the other end of the line.
class BankLine : public testing::Test {
protected:
    BankLine() { practice.configure("SetMod", "SEANS_ID", "sModem"); }

    ~BankLine() override { stopLine(); }

    void startLine()
    {
        line = std::jthread([this](const std::stop_token& stop) { lineServer.serve(office, options, stop); });
        while (!platform::exists(linePath))
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }

    /// What the bank did is all there once its line is down.
    void stopLine()
    {
        if (line.joinable()) {
            line.request_stop();
            line.join();
        }
    }

    const test::Practice practice;
    practicebank::Bank bank{practice.storedPath("BANK")};
    modembank::BankOffice office{bank};
    modembank::HostOptions options;
    std::string linePath = practice.storedPath("BANK/modem-line");
    modembank::Line lineServer{linePath};
    std::jthread line;
};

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
