// A payment order saved again after its first signature, through the view engine's save, and what the bank gets.

#include "account/query_table.h"
#include "account/user.h"
#include "contracts/queue_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_system.h"
#include "tests/support/exchange/exchange.h"
#include "tests/support/qt/windows.h"
#include "view/open_document.h"

#include <gmock/gmock.h>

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
void saveAgain(const std::string& text)
{
    account::setCurQuery(QueueBase::Outgoing);
    wxf::OpenDocument document(practicebank::kPaymentType, account::getSendPath(), firstRow().source());
    ASSERT_TRUE(document.read());
    document.task() = core::SimpleTask::fromText(text);
    ASSERT_TRUE(document.save(std::string("order")));
}

TEST(Saves, TheBankGetsTheTextThatWasSavedLastWithBothSignaturesOverIt)
{
    Exchange exchange;
    ASSERT_TRUE(Exchange::queueOrder(kOld));
    signAs(Exchange::kDirector);
    ASSERT_EQ(firstRow().status(), QueueStatus::NeedsSecondSignature);
    const std::string firstSource = firstRow().source();
    const std::string signedCopy = firstRow().dest();

    saveAgain(kNew);
    const account::QueueRow row = firstRow();
    EXPECT_NE(row.source(), firstSource);
    EXPECT_EQ(row.dest(), "");
    EXPECT_EQ(row.status(), QueueStatus::NeedsBothSignatures);
    EXPECT_FALSE(platform::exists(account::getSendPath() + firstSource));
    EXPECT_FALSE(platform::exists(account::getSendPath() + signedCopy));

    signAs(Exchange::kDirector);
    signAs(Exchange::kAccountant);
    ASSERT_EQ(Exchange::runSession(), 0);
    const auto documents = exchange.bank().documents();
    ASSERT_EQ(documents.size(), 1U);
    EXPECT_THAT(documents[0].content, HasSubstr("SUM = 9,999-00"));
    EXPECT_THAT(documents[0].signers, ElementsAre(Exchange::kDirector, Exchange::kAccountant));
    EXPECT_THAT(platform::readFile(sourceOf(firstRow())).value_or(""), HasSubstr("SUM = 9,999-00"));
}

TEST(Saves, NoSecondSignatureGoesOntoACopySignedFromAnotherText)
{
    Exchange exchange;
    ASSERT_TRUE(Exchange::queueOrder(kOld));
    const std::string saved = platform::readFile(sourceOf(firstRow())).value_or("");
    signAs(Exchange::kDirector);
    const std::string signedCopy = platform::readFile(account::getSendPath() + firstRow().dest()).value_or("");

    // What a save that replaced the file in place left when it was stopped before its row.
    ASSERT_TRUE(platform::writeFile(sourceOf(firstRow()), kNew));
    {
        test::ModalScript script;
        script.answer("Документ 'order' изменен после первой подписи и не подписан: сохраните его заново");
        signAs(Exchange::kAccountant);
    }
    EXPECT_EQ(firstRow().status(), QueueStatus::NeedsSecondSignature);
    EXPECT_EQ(platform::readFile(account::getSendPath() + firstRow().dest()), signedCopy);
    ASSERT_EQ(Exchange::runSession(), 0);
    EXPECT_THAT(exchange.bank().documents(), testing::IsEmpty());

    // The text as it was signed fits its signature again.
    ASSERT_TRUE(platform::writeFile(sourceOf(firstRow()), saved));
    signAs(Exchange::kAccountant);
    EXPECT_EQ(firstRow().status(), QueueStatus::Ready);
    ASSERT_EQ(Exchange::runSession(), 0);
    ASSERT_EQ(exchange.bank().documents().size(), 1U);
    EXPECT_THAT(exchange.bank().documents()[0].content, HasSubstr("SUM = 1,234-00"));
}

}  // namespace
