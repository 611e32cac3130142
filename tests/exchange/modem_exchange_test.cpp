// The modem channel with the real modules, as an unattended session runs it, against the practice bank's modem line.

#include "starter/modembank/bank_office.h"
#include "tests/support/exchange/exchange.h"

#include "account/user.h"
#include "contracts/queue_services.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/file_system.h"

#include <gmock/gmock.h>
#include <thread>

namespace {

using account::QueueBase;
using practicebank::kPaymentType;
using test::Exchange;
using testing::ElementsAre;
using testing::HasSubstr;

const std::string kOrder = "[PAYMENT]\r\nDOC_NUM = 9\r\nSUM = 54321\r\n";

/// An installation whose channel is the modem, with the practice bank at the other end of the line.
class ModemExchange : public testing::Test {
protected:
    ModemExchange()
    {
        practice.configure("SetMod", "SEANS_ID", "sModem");
        person.emplace(practice);
        EXPECT_TRUE(core::getFunction(contracts::kQueueLibrary, contracts::kLoadCryptoDll)());
    }

    ~ModemExchange() override { stopLine(); }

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
    std::optional<test::LoggedIn> person;
    practicebank::Bank bank{practice.storedPath("BANK")};
    modembank::BankOffice office{bank};
    modembank::HostOptions options;
    std::string linePath = practice.storedPath("BANK/modem-line");
    modembank::Line lineServer{linePath};
    std::jthread line;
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
