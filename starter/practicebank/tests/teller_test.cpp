/*
 * Talks to the bank's side of a connection parcel by parcel, in memory, and checks the event or
 * header of the replies. A connection begins with connect(), which makes a new teller and logs in;
 * offers, packets and answers follow on that teller. The bank outlives the connections, and
 * restart() replaces it by one on the same folder, which shows what survives in files: used
 * logins, half an upload, documents and answers.
 */
#include "starter/practicebank/teller.h"

#include "comm/parcel/vocabulary.h"
#include "kernel/data/text/text.h"
#include "tests/support/keys/test_keys.h"

#include <filesystem>
#include <gmock/gmock.h>

namespace {

namespace to_bank = parcel::to_bank;
namespace to_client = parcel::to_client;
using parcel::Header;
using parcel::Parcel;
using testing::HasSubstr;

// Bears the same name as the class under test, which is therefore written with its namespace.
class Teller : public testing::Test {
protected:
    Teller() { restart(); }

    // The extra settings go between the Bank section and the signers: "Blocked = 1" becomes a
    // setting of the bank, while text that starts with a header opens its own section.
    void restart(const std::string& settings = {})
    {
        keys.folder.write("bank.ini",
                          "[Bank]\nName = bank\nClient = demo\nPublicKeys = pubring\nSecretKeys = secring\n" +
                              settings + "[Signer]\nName = first\n[Signer]\nName = second\n");
        // The teller refers to the bank, so it has to go first.
        teller.reset();
        bank.emplace(keys.folder.path());
    }

    std::string login(char guid, const std::string& signer = "first")
    {
        return client.encrypt(client.sign(std::string(47, guid), signer), {"bank"});
    }

    std::string connect(const std::string& data, std::string_view name = "demo")
    {
        teller.emplace(*bank);
        return teller->replyTo({to_bank::kLogin, Header().add("CLIENT", name), data}).event;
    }

    Parcel offer(std::string_view guid, int type, std::int64_t length)
    {
        return teller->replyTo({to_bank::kOffer, Header().add("guid", guid).add("type", type).add("len", length)});
    }

    test::KeyHolder keys{{"bank", "first", "second", "stranger"}, {"bank"}, ""};
    test::KeyHolder client{{"bank", "first", "second"}, {"first", "second", "stranger"}, "secret"};
    // Declared before the teller, and so destroyed after it.
    std::optional<practicebank::Bank> bank;
    std::optional<practicebank::Teller> teller;
};

TEST_F(Teller, AdmitsOnlyAFreshLoginSignedByTheClient)
{
    const std::string good = login('a');
    EXPECT_EQ(connect(good, "other"), to_client::kLoginRefused);
    // The bank has the stranger's key too, but bank.ini does not name him as a signer.
    EXPECT_EQ(connect(login('b', "stranger")), to_client::kLoginRefused);
    EXPECT_EQ(connect(std::string(47, 'c')), to_client::kLoginRefused);
    EXPECT_EQ(offer("A", 16, 1).event, to_client::kLoginRefused);
    EXPECT_EQ(connect(good), to_client::kWantDocument);

    restart("Blocked = 1\n");
    // The login was used before the restart and is refused as such; a fresh one gets as far as the
    // block.
    EXPECT_EQ(connect(good), to_client::kLoginRefused);
    EXPECT_EQ(connect(login('d')), to_client::kBlocked);
}

TEST_F(Teller, KeepsAndAnswersAPaymentOnceAcrossRestarts)
{
    const std::string order = client.encrypt(client.sign("[PAYMENT]\r\nDOC_NUM = 7\r\n", "first"), {"bank"});
    connect(login('a'));
    offer("A", 16, order.size());
    std::ignore = teller->replyTo({to_bank::kPacket, {}, order.substr(0, 10)});

    restart();
    connect(login('b'));
    // Ten bytes were kept before the restart, so the upload goes on from there.
    EXPECT_EQ(offer("A", 16, order.size()).header.text(), "bin-length=10");
    EXPECT_EQ(teller->replyTo({to_bank::kLastPacket, {}, order.substr(10)}).header.text(), "recvid=00000002");

    // As if it had been stopped before it could answer.
    ASSERT_TRUE(std::filesystem::remove(keys.folder.path("OUTBOX/00000002.msg")));
    restart("[Refused]\nType = 5\n");
    connect(login('c'));
    EXPECT_EQ(offer("A", 16, order.size()).event, to_client::kHeldAlready);
    // The guid is known, but the length differs from the document held under it.
    EXPECT_EQ(offer("A", 16, 1).event, to_client::kGuidClash);
    EXPECT_EQ(offer("B", 5, 1).event, to_client::kTypeRefused);
    EXPECT_EQ(bank->documents().size(), 1U);

    EXPECT_EQ(teller->replyTo({to_bank::kNoDocuments}).header.value("type"), "3");
    EXPECT_EQ(teller->replyTo({to_bank::kAnswerSkipped}).header.value("recvid"), "00000002");
    // The second required signature is missing, hence RESULT = 0.
    const std::string answer = client.decode(teller->replyTo({to_bank::kWantPacket, Header("bin-length=0")}).data);
    EXPECT_THAT(answer, HasSubstr("RESULT = 0\r\nTEXT = Нет подписи: second"_dos));
    EXPECT_THAT(client.engine.signerList(), testing::ElementsAre("bank"));
    EXPECT_EQ(teller->replyTo({to_bank::kAnswerTaken}).event, to_client::kEnd);

    restart();
    // The answer taken is gone; the one skipped still waits.
    EXPECT_EQ(bank->waitingAnswers(), 1U);
}

// The same bytes sent twice without a guid get two receipts and count as two documents.
TEST_F(Teller, TakesEachDocumentWithoutAGuidAsANewOne)
{
    const std::string order = client.encrypt(client.sign("[PAYMENT]\r\nDOC_NUM = 8\r\n", "first"), {"bank"});
    connect(login('a'));
    const std::size_t before = bank->documents().size();
    for (const char* receipt : {"recvid=00000002", "recvid=00000003"}) {
        EXPECT_EQ(offer("", 16, order.size()).event, to_client::kWantPacket);
        EXPECT_EQ(teller->replyTo({to_bank::kLastPacket, {}, order}).header.text(), receipt);
    }
    EXPECT_EQ(bank->documents().size(), before + 2);
}

TEST_F(Teller, AnAcceptanceRequestHoldsASignedDocumentAfterItsFirstLine)
{
    bank->queueAcceptanceRequest(30, "CLAIM", "claim", "[CLAIM]\r\nSUM = 5\r\n");
    const std::string request = client.decode(bank->nextDelivery(1).value().bytes);
    ASSERT_THAT(request, testing::StartsWith("CLAIM\n"));
    EXPECT_THAT(request, HasSubstr("[CLAIM]\r\nSUM = 5"));
    // Skips the six characters of "CLAIM" and its line end; decoding the rest shows the inner
    // signature.
    client.decode(request.substr(6));
    EXPECT_THAT(client.engine.signerList(), testing::ElementsAre("bank"));
    // Nothing of the bank's own folders reaches the client.
    EXPECT_THAT(core::strLower(request), testing::Not(HasSubstr(core::strLower(keys.folder.path()))));
}

}  // namespace
