// A payment order saved again after its first signature, through the view engine's save, and what the bank gets.

#include "account/leftovers.h"
#include "account/query_table.h"
#include "account/user.h"
#include "contracts/queue_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_system.h"
#include "tests/support/exchange/exchange.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/qt/windows.h"
#include "tests/support/second_process.h"
#include "view/open_document.h"

#include <gmock/gmock.h>

#include <ctime>
#include <tuple>

namespace {

using account::QueueBase;
using account::QueueStatus;
using test::Exchange;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

const std::string kOld = "[PAYMENT]\r\nDOC_NUM = 7\r\nSUM = 1,234-00\r\n";
const std::string kNew = "[PAYMENT]\r\nDOC_NUM = 7\r\nSUM = 9,999-00\r\n";

account::QueueRow firstRow()
{
    account::QueryTable& queue = *account::openBase(QueueBase::Outgoing);
    EXPECT_TRUE(queue.getFirst());
    return queue.row();
}

void signAs(const std::string& signer)
{
    auto* code = core::getFunction(contracts::kQueueLibrary, contracts::kCodeSingle);
    code(firstRow().table(), signer, test::Practice::kPassPhrase, false);
}

std::string sourceOf(const account::QueueRow& row)
{
    return account::getSendPath() + row.source();
}

/// As a view of the preparation screen saves it.
bool saveAgain(const std::string& text)
{
    account::setCurQuery(QueueBase::Outgoing);
    wxf::OpenDocument document(practicebank::kPaymentType, account::getSendPath(), firstRow().source());
    if (!document.read())
        return false;
    document.task() = core::SimpleTask::fromText(text);
    return document.save(std::string("order"));
}

/// An order that carries the director's signature and awaits the accountant's, alone in its queue. Gives its text
/// as it was signed.
std::string queueOnceSignedOrder()
{
    account::QueryTable& queue = *account::openBase(QueueBase::Outgoing);
    while (queue.getFirst())
        EXPECT_TRUE(account::deleteTask(QueueBase::Outgoing));
    EXPECT_TRUE(Exchange::queueOrder(kOld));
    const std::string saved = platform::readFile(sourceOf(firstRow())).value_or("");
    signAs(Exchange::kDirector);
    EXPECT_EQ(firstRow().status(), QueueStatus::NeedsSecondSignature);
    return saved;
}

/// The files of the send folder but the name counter.
/// A session after which the bank holds one document, the one that holds `text`; with `signers`, signed by them in
/// that order.
void expectOneSent(Exchange& exchange, std::string_view text, const std::vector<std::string>& signers = {})
{
    ASSERT_EQ(Exchange::runSession(), 0);
    const auto documents = exchange.bank().documents();
    ASSERT_EQ(documents.size(), 1U);
    EXPECT_THAT(documents[0].content, HasSubstr(std::string(text)));
    if (!signers.empty()) {
        EXPECT_EQ(documents[0].signers, signers);
    }
}

std::vector<std::string> sendFolder()
{
    std::vector<std::string> names;
    for (const platform::FileInfo& file : platform::listFolder(account::getSendPath()))
        if (file.name != "counter.dat")
            names.push_back(file.name);
    return names;
}

TEST(Saves, TheBankGetsTheTextThatWasSavedLastWithBothSignaturesOverIt)
{
    Exchange exchange;
    ASSERT_TRUE(Exchange::queueOrder(kOld));
    signAs(Exchange::kDirector);
    ASSERT_EQ(firstRow().status(), QueueStatus::NeedsSecondSignature);
    const std::string firstSource = firstRow().source();
    const std::string signedCopy = firstRow().dest();

    ASSERT_TRUE(saveAgain(kNew));
    const account::QueueRow row = firstRow();
    EXPECT_NE(row.source(), firstSource);
    EXPECT_EQ(row.dest(), "");
    EXPECT_EQ(row.status(), QueueStatus::NeedsBothSignatures);
    EXPECT_FALSE(platform::exists(account::getSendPath() + firstSource));
    EXPECT_FALSE(platform::exists(account::getSendPath() + signedCopy));

    signAs(Exchange::kDirector);
    signAs(Exchange::kAccountant);
    expectOneSent(exchange, "SUM = 9,999-00", {Exchange::kDirector, Exchange::kAccountant});
    EXPECT_THAT(platform::readFile(sourceOf(firstRow())).value_or(""), HasSubstr("SUM = 9,999-00"));
}

TEST(Saves, ASaveKilledAnywhereSendsTheBankTheTextThatItsRowNames)
{
    Exchange exchange;
    std::size_t received = 0;
    int savedOnes = 0;
    const int points = test::runAtEachKillPoint({
        .prepare = [] { std::ignore = queueOnceSignedOrder(); },
        .run =
            [](int killAt) {
                account::initAllBase();  // the queues of its own
                test::dieAtFileEvent(killAt);
                return saveAgain(kNew);
            },
        .check =
            [&](bool ended) {
                // The next start: the queues opened afresh, and what the stop left swept away.
                account::initAllBase();
                account::sweepLeftovers(std::chrono::seconds(-2));  // as a start much later would
                ASSERT_THAT(Exchange::columnOf(QueueBase::Outgoing, "ID"), testing::SizeIs(1));
                account::QueryTable queue(QueueBase::Outgoing);
                ASSERT_TRUE(queue.getFirst());
                const account::QueueRow row = queue.row();
                const std::string source = platform::readFile(sourceOf(row)).value_or("");
                const bool saved = source.find("SUM = 9,999-00") != std::string::npos;
                if (saved) {
                    ++savedOnes;
                    EXPECT_EQ(row.dest(), "");
                    EXPECT_EQ(row.status(), QueueStatus::NeedsBothSignatures);
                    EXPECT_THAT(sendFolder(), ElementsAre(row.source()));
                } else {
                    EXPECT_FALSE(ended);
                    EXPECT_THAT(source, HasSubstr("SUM = 1,234-00"));
                    EXPECT_EQ(row.status(), QueueStatus::NeedsSecondSignature);
                    EXPECT_THAT(sendFolder(), testing::UnorderedElementsAre(row.source(), row.dest()));
                }

                // The signatures that the row still awaits, and the session.
                if (saved)
                    signAs(Exchange::kDirector);
                signAs(Exchange::kAccountant);
                ASSERT_EQ(firstRow().status(), QueueStatus::Ready);
                ASSERT_EQ(Exchange::runSession(), 0);
                const auto documents = exchange.bank().documents();
                ASSERT_EQ(documents.size(), ++received);
                EXPECT_THAT(documents.back().content, HasSubstr(saved ? "SUM = 9,999-00" : "SUM = 1,234-00"));
                EXPECT_THAT(documents.back().content, Not(HasSubstr(saved ? "SUM = 1,234-00" : "SUM = 9,999-00")));
                EXPECT_THAT(documents.back().signers, ElementsAre(Exchange::kDirector, Exchange::kAccountant));
            },
    });
    EXPECT_GT(points, 3);
    EXPECT_GT(savedOnes, 1);  // the points after the row's update, and the run that ended
}

TEST(Saves, NoSecondSignatureGoesOntoACopySignedFromAnotherText)
{
    Exchange exchange;
    // Changed over its signed copy, as a save that wrote in place and was stopped before its row left it; and cut
    // short, to a text with which the signed one begins.
    std::string saved;
    for (const std::string& text : {kNew, std::string("[PAYMENT]\r\nDOC_NUM = 7\r\n")}) {
        saved = queueOnceSignedOrder();
        const std::string signedCopy = platform::readFile(account::getSendPath() + firstRow().dest()).value_or("");
        ASSERT_TRUE(platform::writeFile(sourceOf(firstRow()), text));
        {
            test::ModalScript script;
            script.answer("Документ 'order' изменен после первой подписи и не подписан: сохраните его заново");
            signAs(Exchange::kAccountant);
        }
        EXPECT_EQ(firstRow().status(), QueueStatus::NeedsSecondSignature) << text;
        EXPECT_EQ(platform::readFile(account::getSendPath() + firstRow().dest()), signedCopy) << text;
    }
    ASSERT_EQ(Exchange::runSession(), 0);
    EXPECT_THAT(exchange.bank().documents(), testing::IsEmpty());

    // The text as it was signed fits its signature again.
    ASSERT_TRUE(platform::writeFile(sourceOf(firstRow()), saved));
    signAs(Exchange::kAccountant);
    EXPECT_EQ(firstRow().status(), QueueStatus::Ready);
    expectOneSent(exchange, "SUM = 1,234-00");
}

TEST(Saves, ASaveByAnotherWorkstationDuringTheSecondSignatureIsNotUndone)
{
    Exchange exchange;
    // The last step before the signature's first write of its row, after the check that its copy fits the source:
    // found by a run that nobody interrupts.
    std::ignore = queueOnceSignedOrder();
    int events = 0;
    int firstRowWrite = 0;
    {
        const test::FileEventWatch watch([&](const test::FileEvent& event, long) {
            ++events;
            if (event.call == test::FileCall::Write && event.path.ends_with("quar1out.dbf") && firstRowWrite == 0)
                firstRowWrite = events;
        });
        signAs(Exchange::kAccountant);
    }
    ASSERT_GT(firstRowWrite, 0);

    std::ignore = queueOnceSignedOrder();
    test::SecondProcess other([](test::Peer& test) {
        account::initAllBase();  // the queues of its own
        return test.await() && saveAgain(kNew) && (test.signal(), true);
    });
    bool saved = false;
    test::pauseAtFileEvent(firstRowWrite - 1, [&] {
        other.signal();
        saved = other.await();
    });
    {
        test::ModalScript script;
        script.answer("Документ 'order' изменен после первой подписи и не подписан: сохраните его заново");
        signAs(Exchange::kAccountant);
    }
    test::clearFileFaults();
    ASSERT_TRUE(saved);
    EXPECT_TRUE(other.finish());

    // The row is the save's: the new text, its first status, and no copy signed from the old one.
    const account::QueueRow row = firstRow();
    EXPECT_EQ(row.status(), QueueStatus::NeedsBothSignatures);
    EXPECT_EQ(row.dest(), "");
    EXPECT_THAT(platform::readFile(sourceOf(row)).value_or(""), HasSubstr("SUM = 9,999-00"));
    // What the signature was still reading when the save dropped it goes at the next start, with the first run's.
    account::sweepLeftovers(std::chrono::seconds(-2));
    EXPECT_THAT(sendFolder(), ElementsAre(row.source()));
    signAs(Exchange::kDirector);
    signAs(Exchange::kAccountant);
    expectOneSent(exchange, "SUM = 9,999-00", {Exchange::kDirector, Exchange::kAccountant});
}

TEST(Saves, ASaveThatQueuesNothingOrALateChangeStillDropsTheSignedCopy)
{
    Exchange exchange;
    // Saved in the mode that enters no row, then changed by the form's script after the save.
    std::ignore = queueOnceSignedOrder();
    const std::string signedCopy = firstRow().dest();
    account::setCurQuery(QueueBase::Outgoing);
    wxf::OpenDocument document(practicebank::kPaymentType, account::getSendPath(), firstRow().source());
    ASSERT_TRUE(document.read());
    document.task() = core::SimpleTask::fromText(kNew);
    ASSERT_TRUE(document.save(std::nullopt));
    EXPECT_EQ(firstRow().dest(), "");
    EXPECT_EQ(firstRow().status(), QueueStatus::NeedsBothSignatures);
    EXPECT_EQ(firstRow().comment(), "order");
    EXPECT_FALSE(platform::exists(account::getSendPath() + signedCopy));

    signAs(Exchange::kDirector);
    document.task() = core::SimpleTask::fromText(kNew + "GROUND = late\r\n");
    document.writeLateChanges();
    EXPECT_EQ(firstRow().dest(), "");
    EXPECT_EQ(firstRow().status(), QueueStatus::NeedsBothSignatures);
    EXPECT_THAT(sendFolder(), ElementsAre(firstRow().source()));

    signAs(Exchange::kDirector);
    signAs(Exchange::kAccountant);
    expectOneSent(exchange, "GROUND = late");
}

TEST(Saves, ASaveUnderANameThatNoRowHoldsAnyMoreIsRefused)
{
    Exchange exchange;
    // Two views of one order: the first one's save gives it a new name.
    std::ignore = queueOnceSignedOrder();
    account::setCurQuery(QueueBase::Outgoing);
    wxf::OpenDocument first(practicebank::kPaymentType, account::getSendPath(), firstRow().source());
    wxf::OpenDocument second(practicebank::kPaymentType, account::getSendPath(), firstRow().source());
    ASSERT_TRUE(first.read());
    ASSERT_TRUE(second.read());
    first.task() = core::SimpleTask::fromText(kNew);
    ASSERT_TRUE(first.save(std::string("order")));
    const std::string saved = firstRow().source();

    for (const std::optional<std::string>& comment :
         {std::optional<std::string>("order"), std::optional<std::string>()}) {
        second.task() = core::SimpleTask::fromText(kOld);
        test::ModalScript script;
        script.answer("Документ не найден");
        EXPECT_FALSE(second.save(comment));
    }
    EXPECT_THAT(Exchange::columnOf(QueueBase::Outgoing, "SOURCE"), ElementsAre(saved));
    EXPECT_THAT(sendFolder(), ElementsAre(saved));
}

TEST(Saves, AnOrderSavedWithTheSignerNamesOfAnEarlierSigningIsSignedAsItStands)
{
    Exchange exchange;
    ASSERT_TRUE(Exchange::queueOrder(kOld + "SIGN_ID_1 = 0123\r\nSIGN_NAME_1 = earlier\r\n"));
    signAs(Exchange::kDirector);
    signAs(Exchange::kAccountant);
    ASSERT_EQ(firstRow().status(), QueueStatus::Ready);
    expectOneSent(exchange, "SIGN_NAME_1 = earlier", {Exchange::kDirector, Exchange::kAccountant});
}

}  // namespace
