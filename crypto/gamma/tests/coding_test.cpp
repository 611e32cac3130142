/*
 * Runs documents through the outgoing queue as a user would and then opens the sent file as the
 * bank, comparing its content, signers and packing. An ordinary order takes two signatures: the
 * first leaves a signed file, the second also encrypts it. The refusal tests compare the whole
 * state before and after, and the silent ones expect that no message appears. The last test calls
 * paymentPart directly, without a queue.
 */
#include "account/user.h"
#include "crypto/gamma/runs/token_coder.h"
#include "crypto/gamma/tests/support/token_user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/path_resolver.h"
#include "tests/support/user/coding_queue.h"

namespace sealgamma {
namespace {

using account::QueueBase;
using account::QueueStatus;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

class Coding : public testing::Test, protected test::CodingQueue<TokenUser> {};

TEST_F(Coding, TwoSignaturesMakeAnOrderThatTheBankReads)
{
    const std::string name = queueOrder();
    // Read before the first signature, because coding later writes the signers and their keys into
    // this same file.
    const std::string source = folder.read(kSend + name);

    signAs(kDirector);
    EXPECT_EQ(row().status(), QueueStatus::NeedsSecondSignature);
    EXPECT_EQ(row().dest(), "_" + name);
    EXPECT_EQ(row().sendNumber(), 1);
    // After one signature the file is signed but still open; "02" below marks the encrypted one.
    EXPECT_THAT(sentFile(), StartsWith("01"));
    EXPECT_EQ(signaturesOf(sentFile()), 1);
    ASSERT_EQ(prompts.size(), 1U);
    EXPECT_EQ(prompts[0].keySection, "KeyCPC");
    EXPECT_EQ(prompts[0].setSection, "KeyCPC");

    signAs(kAccountant);
    EXPECT_EQ(row().status(), QueueStatus::Ready);
    EXPECT_THAT(sentFile(), StartsWith("02"));
    EXPECT_EQ(row().destLength(), std::ssize(sentFile()));
    EXPECT_THAT(row().guid(), StartsWith("{"));
    const auto opened = atBank(sentFile());
    ASSERT_TRUE(opened);
    // The number line is put in front before signing, so the signatures cover it too.
    EXPECT_EQ(opened->content, "SendNumber=1\r\n" + source);
    EXPECT_THAT(opened->signers, ElementsAre(kDirector, kAccountant));
    EXPECT_FALSE(opened->packed);
    EXPECT_THAT(boxes.errors, IsEmpty());

    // Each order names its signers and their keys, for its printed form.
    const auto printed = core::SimpleTask::fromText(folder.read(kSend + name));
    // The accountant signed second, and the fields ending in _4 have to carry the accountant's key
    // and name in both orders of the file.
    const auto key = entry(contracts::kKeyInfo)(keys, std::nullopt, DOS2WIN(kAccountant), {});
    ASSERT_TRUE(key);
    ASSERT_EQ(printed.section("PAYMENT").getCount(), 2);
    for (const core::SimpleRecord& order : printed.section("PAYMENT")) {
        EXPECT_EQ(order.asString("SIGN_ID_4"), key->keyId);
        EXPECT_EQ(order.asString("SIGN_NAME_4"), kAccountant);
        EXPECT_THAT(order.asString("SIGN_ID_8"), testing::MatchesRegex("[0-9A-F]{64}"));
    }
}

TEST_F(Coding, FailedEncryptionLeavesTheRowAsItWasAndARetrySignsOnce)
{
    queueOrder();
    signAs(kDirector);
    const std::string signedOnce = state();

    // The signature itself succeeds with this setting; only adding the recipient fails. So the
    // second signature is already made when the run breaks off, and has to be undone.
    setSetting("SetCPC", "IdentRSA", "absent bank");
    signAs(kAccountant);
    EXPECT_THAT(boxes.errors, ElementsAre(StartsWith("Ошибка библиотеки [")));
    EXPECT_THAT(boxes.errors[0], testing::HasSubstr("при операции Добавление получателя шифрования"));
    EXPECT_EQ(state(), signedOnce);

    setSetting("SetCPC", "IdentRSA", win(kBank));
    signAs(kAccountant);
    const auto opened = atBank(sentFile());
    ASSERT_TRUE(opened);
    // Exactly two signers: a signature kept from the failed attempt would show up here as a third.
    EXPECT_THAT(opened->signers, ElementsAre(kDirector, kAccountant));
    EXPECT_EQ(row().status(), QueueStatus::Ready);
}

TEST_F(Coding, RefusalsLeaveEveryRowAlone)
{
    queueOrder();
    const std::string before = state();
    const struct {
        std::string signer, password;
        bool verbose;
        // Null where nothing may be shown: in a silent run, and for an empty signer name even when
        // messages are on.
        const char* message;
    } cases[] = {
        {kDirector, "не тот"_dos, true, "Пароль не верен !"},
        {"Кассир"_dos, kPassword, true, "Имя Кассир не найдено в списке ключей"},
        {kDirector, "не тот"_dos, false, nullptr},
        {"", kPassword, true, nullptr},
    };
    for (const auto& [signer, password, verbose, message] : cases) {
        boxes.clear();
        signAs(signer, password, verbose);
        EXPECT_EQ(state(), before) << platform::toUtf8(signer);
        // A refusal may come as a message or as an error box; the errors are looked at when there
        // are no messages.
        const auto shown = boxes.messages.empty() ? boxes.errors : boxes.messages;
        if (message)
            EXPECT_THAT(shown, ElementsAre(message));
        else
            EXPECT_THAT(shown, IsEmpty());
    }

    // del() takes no name, so the bank's record has to be found first.
    ASSERT_TRUE(account::getZBR_INIT()->get("SetCPC"));
    account::getZBR_INIT()->del();
    boxes.clear();
    signAs(kDirector);
    EXPECT_THAT(boxes.errors, ElementsAre("Отсутствуют данные о подписи банка"));
    EXPECT_EQ(state(), before);
}

TEST_F(Coding, SilentEntryTellsWhetherItRan)
{
    queueOrder();
    const auto codeSilently = [this](const std::string& signer) {
        contracts::CryptoTask task = taskFor(QueueBase::Outgoing, {});
        contracts::CryptoKeyPass keyPass{DOS2WIN(signer), kPassword};
        // The entry answers with the address of keyPass when it ran and with something else when
        // it did not; the done flag must agree with that.
        const bool returned = entry(contracts::kCodeFuncExt)(task, keyPass) == &keyPass;
        queue().getFirst();
        EXPECT_EQ(returned, keyPass.done);
        return keyPass.done;
    };
    EXPECT_FALSE(codeSilently("Кассир"_dos));
    EXPECT_TRUE(codeSilently(kDirector));
    EXPECT_EQ(row().status(), QueueStatus::NeedsSecondSignature);
    EXPECT_TRUE(prompts.empty() && boxes.errors.empty());
}

TEST_F(Coding, AcceptanceSignsWhatFollowsThePaymentLine)
{
    queueDocument(kAcceptanceType, "[DEMAND]\nN = 5\nPAYMENT line\n[ACCEPT]\nSUM = 7\n");
    signAs(kDirector);
    signAs(kAccountant);
    const auto opened = atBank(sentFile());
    ASSERT_TRUE(opened);
    // The demand and the payment line itself are left out, line ends become CR LF, and no number
    // line is added, unlike in an order.
    EXPECT_EQ(opened->content, "[ACCEPT]\r\nSUM = 7\r\n");
    EXPECT_THAT(opened->signers, ElementsAre(kDirector, kAccountant));

    // Without a payment line there is nothing to sign: the row stays without a sent file, and no
    // temporary file may remain.
    queueDocument(kAcceptanceType, "[DEMAND]\nN = 6\n");
    signAs(kDirector);
    // The first row is the document sent above, so the refused one is the second.
    ASSERT_TRUE(queue().getNext());
    EXPECT_EQ(queue().row().dest(), "");
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка создания файла"));
    EXPECT_THAT(platform::listFolder(platform::storedPath(folder.path(kSend)), "*.tmp"), IsEmpty());
}

TEST_F(Coding, PifDocumentIsItsBlockThenTheSignedFile)
{
    // Packing comes from the settings; the order test above runs without it.
    setSetting("ModeRSA", "ZIP", "1");
    queueDocument(kPifType, "[FUND]\nSUM = 1\n\n[OTHER]\nX = 2\n");
    signAs(kDirector);
    EXPECT_THAT(boxes.errors, IsEmpty());
    const auto opened = atBank(sentFile());
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->packed);

    const std::string pif = opened->content;
    // The block ends with its empty line, so [OTHER] is not in it, nor is the number line that
    // precedes it in the signed file.
    const std::string block = "[FUND]\r\nSUM = 1\r\n\r\n";
    ASSERT_THAT(pif, StartsWith(block + "\n[*END*]\n01"));
    // The end mark is 9 characters long: a line feed, the 7 of [*END*] and another line feed. What
    // follows is the signed file, whose content starts after 12 bytes of header.
    const std::string signedFile = pif.substr(block.size() + 9);
    EXPECT_EQ(signaturesOf(signedFile), 1);
    EXPECT_THAT(signedFile.substr(12), StartsWith("SendNumber=1\r\n[FUND]"));

    // No empty line closes this section, so buildPif gives up with code 4.
    queueDocument(kPifType, "[FUND]\nSUM = 1\n");
    signAs(kDirector);
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка формирования PIF-документа [4]{FUND}"));
}

TEST(TokenCoder, FindsThePartAfterThePaymentLine)
{
    const struct {
        // A longer word that starts with PAYMENT counts, a leading space does not, and a payment
        // line at the very end gives an empty part, not an absent one.
        std::string_view document;
        std::optional<std::string_view> part;
    } cases[] = {
        {"head\nPAYMENT\nbody\n", "body\n"},
        {"PAYMENTS = 1\r\nrest", "rest"},
        {"head\n PAYMENT\nbody", std::nullopt},
        {"head\nPAYMENT", ""},
        {"", std::nullopt},
    };
    for (const auto& [document, part] : cases)
        EXPECT_EQ(paymentPart(document), part) << document;
}

}  // namespace
}  // namespace sealgamma
