// A refusal of the bank's demand and its cancellation, killed at each step, and what the bank then gets.

#include "modules/acceptdesk/decisions.h"

#include "account/query_table.h"
#include "account/user.h"
#include "contracts/queue_services.h"
#include "kernel/data/binding/binding.h"
#include "platform/os/file_system.h"
#include "tests/support/exchange/exchange.h"
#include "tests/support/file_faults/file_faults.h"

#include <gmock/gmock.h>

namespace {

using account::QueueBase;
using account::QueueStatus;
using test::Exchange;
using testing::AllOf;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

constexpr int kAcceptanceType = 41;
constexpr int kRefusalType = 42;
const std::string kReason = "Нет договора"_dos;

account::QueueRow prepared()
{
    account::QueryTable& queue = *account::openBase(QueueBase::Outgoing);
    EXPECT_TRUE(queue.getFirst());
    return queue.row();
}

std::string textOf(const account::QueueRow& row)
{
    return platform::readFile(account::getSendPath() + row.source()).value_or("");
}

std::string firstLineOf(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

void signAs(const std::string& signer)
{
    core::getFunction(contracts::kQueueLibrary, contracts::kMakeOneCode)(QueueBase::Outgoing, signer,
                                                                         test::Practice::kPassPhrase);
}

/// As the button of the document's window does it, on the row that the preparation screen stands on.
void reverse()
{
    account::setCurQuery(QueueBase::Outgoing);
    const account::QueueRow row = prepared();
    acceptdesk::reverseDecision(account::getSendPath() + row.source(), row.type(), row.comment(), kReason);
}

class Decisions : public testing::Test {
protected:
    Decisions()
    {
        exchange.bank().queueSampleDemand();
        EXPECT_EQ(Exchange::runSession(), 0);
        EXPECT_TRUE(account::openBase(QueueBase::Incoming)->getLast());
        core::getFunction(contracts::kQueueLibrary, contracts::kMakeOneDecode)(QueueBase::Incoming, Exchange::kDirector,
                                                                               test::Practice::kPassPhrase);
    }

    /// The demand in preparation alone, as an acceptance or already refused, and with the director's signature.
    void prepare(bool refused, bool isSigned)
    {
        account::QueryTable& queue = *account::openBase(QueueBase::Outgoing);
        while (queue.getFirst())
            ASSERT_TRUE(account::deleteTask(QueueBase::Outgoing));
        account::QueryTable& received = *account::openBase(QueueBase::Incoming);
        ASSERT_TRUE(received.getLast());
        ASSERT_TRUE(acceptdesk::forwardRequest(received.row()));
        accepted = textOf(prepared());
        if (refused)
            reverse();
        ASSERT_EQ(prepared().type(), refused ? kRefusalType : kAcceptanceType);
        if (isSigned)
            signAs(Exchange::kDirector);
        before = prepared().status();
    }

    Exchange exchange;
    std::string accepted;
    QueueStatus before{};
};

TEST_F(Decisions, AKilledDecisionLeavesOneOfTheTwoAndTheBankGetsWhatTheScreenShows)
{
    std::size_t received = exchange.bank().documents().size();
    for (const bool refused : {false, true}) {
        for (const bool isSigned : {false, true}) {
            SCOPED_TRACE(testing::Message() << "refused " << refused << ", signed " << isSigned);
            int changed = 0;
            const int points = test::runAtEachKillPoint({
                .prepare = [&] { prepare(refused, isSigned); },
                .run =
                    [](int killAt) {
                        account::initAllBase();  // the queues of its own
                        test::dieAtFileEvent(killAt);
                        reverse();
                        return true;
                    },
                .check =
                    [&](bool ended) {
                        // The next start, and a second workstation's reading of its queue.
                        account::initAllBase();
                        ASSERT_THAT(Exchange::columnOf(QueueBase::Outgoing, "ID"), testing::SizeIs(1));
                        const account::QueueRow row = prepared();
                        const std::string text = textOf(row);
                        const bool isRefusal = row.type() == kRefusalType;
                        if (isRefusal != refused) {
                            ++changed;
                            EXPECT_EQ(row.dest(), "");
                            EXPECT_EQ(row.status(), isSigned ? QueueStatus::NeedsBothSignatures : before);
                        } else {
                            EXPECT_FALSE(ended);
                            EXPECT_EQ(row.status(), before);
                        }
                        if (isRefusal) {
                            EXPECT_THAT(row.comment(), StartsWith("Отказ "_dos));
                            EXPECT_EQ(firstLineOf(text), firstLineOf(accepted) + kReason);
                        } else {
                            EXPECT_THAT(row.comment(), Not(StartsWith("Отказ "_dos)));
                            EXPECT_EQ(text, accepted);
                        }

                        // The signatures that the row still awaits, and the session.
                        if (row.status() != QueueStatus::NeedsSecondSignature)
                            signAs(Exchange::kDirector);
                        signAs(Exchange::kAccountant);
                        ASSERT_EQ(prepared().status(), QueueStatus::Ready);
                        ASSERT_EQ(Exchange::runSession(), 0);
                        const auto documents = exchange.bank().documents();
                        ASSERT_EQ(documents.size(), ++received);
                        // The bank reads a refusal whole, and an acceptance by its inner document.
                        if (isRefusal)
                            EXPECT_THAT(documents.back().content, StartsWith(firstLineOf(text) + '\n'));
                        else
                            EXPECT_THAT(documents.back().content,
                                        AllOf(StartsWith("[DEMAND]"), Not(HasSubstr(kReason))));
                    },
            });
            EXPECT_GT(points, 2);
            EXPECT_GT(changed, 1);  // the points after the row's update, and the run that ended
        }
    }
}

TEST_F(Decisions, ATextThatCarriesAReasonAlreadyIsGivenNoSecond)
{
    prepare(false, false);
    // As a refusal killed between its text and its row used to leave it.
    const std::string refusedText = firstLineOf(accepted) + kReason + accepted.substr(accepted.find('\n'));
    ASSERT_TRUE(platform::writeFile(account::getSendPath() + prepared().source(), refusedText));
    reverse();
    EXPECT_EQ(prepared().type(), kRefusalType);
    EXPECT_EQ(textOf(prepared()), refusedText);
}

}  // namespace
