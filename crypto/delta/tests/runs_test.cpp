/*
 * Runs the module's entries over real queues and files and checks rows, messages and signers
 * afterwards. The coding tests cover whose turn it is to sign, failures halfway and the silent
 * entry. The decoding tests cover who signed a received file, the question to the user and files
 * that cannot be read. Each test gets a fixture of its own, so queues, settings and recorded
 * messages start afresh.
 */
#include "account/user.h"
#include "crypto/delta/tests/support/certificate_user.h"
#include "platform/certs/certs.h"
#include "platform/os/file_system.h"
#include "tests/support/qt/windows.h"

namespace sealdelta {
namespace {

using account::QueueBase;
using account::QueueStatus;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;
using testing::UnorderedElementsAre;

class Coding : public testing::Test, protected CertificateUser {};

TEST_F(Coding, LeavesNothingOfTheEncryptionInTheUtilitysLog)
{
    queueOrder();
    signAs(kDirector);
    signAs(kAccountant);
    EXPECT_EQ(row().status(), QueueStatus::Ready);
    EXPECT_THAT(folder.read(kUser + "cpki1utl.log"), IsEmpty()) << "the encryption prints nothing";
}

// The rows differ only in status and signer. The first three are not for that signer and must keep
// both status and an empty DEST; the last one needs a single signature and becomes Ready.
TEST_F(Coding, SignsOnlyWhatAwaitsTheSigner)
{
    queueOrder();
    // All cases reuse one row. The case that does get signed stands last, so the DEST that it
    // fills cannot disturb the checks of the others.
    const struct {
        QueueStatus status;
        std::string signer;
        QueueStatus after;
    } cases[] = {
        {QueueStatus::NeedsSecondSignature, kDirector, QueueStatus::NeedsSecondSignature},
        {QueueStatus{14}, kDirector, QueueStatus{14}},
        {QueueStatus{16}, kAccountant, QueueStatus{16}},
        {QueueStatus::NeedsAnySignature, kAccountant, QueueStatus::Ready},
    };
    for (const auto& [status, signer, after] : cases) {
        setStatus(status);
        signAs(signer);
        EXPECT_EQ(row().status(), after) << static_cast<int>(status);
        // DEST must be empty exactly when the status did not move.
        EXPECT_EQ(row().dest().empty(), after == status) << static_cast<int>(status);
    }
    EXPECT_THAT(boxes.errors, IsEmpty());
}

// The second signature and the encryption belong to one step for the row: if the encryption fails,
// the new signature must not stay behind, or the retry would sign twice.
TEST_F(Coding, AFailedEncryptionLeavesTheRowAsItWasAndARetrySignsOnce)
{
    queueOrder();
    signAs(kDirector);
    const std::string signedOnce = state();

    // Encryption is made to fail by a subject other than the bank's, while signing does not use
    // the subject at all.
    setSetting("SetCPR", "CertBank", "/C=RU/CN=Учебный"_dos);
    signAs(kAccountant);
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка при шифровании [4]"));
    EXPECT_EQ(state(), signedOnce);

    setSetting("SetCPR", "CertBank", kBankSubject);
    signAs(kAccountant);
    const auto opened = atBank(sentFile());
    ASSERT_TRUE(opened);
    // The matcher wants exactly two signers, so an accountant counted twice after the retry would
    // fail here.
    EXPECT_THAT(opened->validSigners(), UnorderedElementsAre("/C=RU/CN=Директор", "/C=RU/CN=Бухгалтер"));
    EXPECT_EQ(row().status(), QueueStatus::Ready);
}

TEST_F(Coding, ASecondSignerRefusesASourceChangedSinceTheFirst)
{
    const std::string name = queueOrder();
    signAs(kDirector);
    const std::string signedOnce = state();
    // The source is rewritten between the signatures, so the accountant would sign another text
    // than the director did.
    folder.write(kSend + name, "[PAYMENT]\r\nSUM = 900\r\n");
    signAs(kAccountant);
    EXPECT_THAT(boxes.errors,
                ElementsAre("Документ '' изменен после первой подписи и не подписан: сохраните его заново"));
    EXPECT_EQ(state(), signedOnce);
}

// Two refusals before any work: settings without a bank's subject, and a chooser closed with
// Escape.
TEST_F(Coding, RefusalsLeaveEveryRowAloneAndRunNothing)
{
    queueOrder();
    const std::string before = state();
    setSetting("SetCPR", "CertBank", "");
    signAs(kDirector);
    EXPECT_THAT(boxes.errors, ElementsAre("Отсутствуют данные о сертификате банка"));
    // No log shows that the run ended before the utility was called.
    EXPECT_FALSE(folder.exists(kUser + "cpki1utl.log"));

    boxes.clear();
    test::ModalScript script;
    // The key press is prepared before the entry is called, because the call does not return while
    // the chooser is open.
    script.then([](QWidget&) { test::pressKey(Qt::Key_Escape); });
    contracts::CryptoTask task = taskFor(QueueBase::Outgoing);
    entry(contracts::kCodeFunc)(task);
    EXPECT_EQ(state(), before);
    // The subject is still blank here, yet nothing is reported: the run ends at the chooser,
    // before the subject is looked up.
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(Coding, TheSilentEntryTakesTheSignatureOfTheHostsPrompt)
{
    queueOrder();
    contracts::CryptoTask task = taskFor(QueueBase::Outgoing, kAccountant);
    // With this status one signature is enough, so the accountant's run alone makes the row Ready.
    setStatus(QueueStatus::NeedsAnySignature);
    entry(contracts::kCodeFuncNv)(task);
    queue().getFirst();
    EXPECT_EQ(row().status(), QueueStatus::Ready);
    const auto opened = atBank(sentFile());
    ASSERT_TRUE(opened);
    EXPECT_THAT(opened->validSigners(), ElementsAre("/C=RU/CN=Бухгалтер"));

    // An unknown name says nothing in a silent run.
    queueOrder();
    contracts::CryptoTask unknown = taskFor(QueueBase::Outgoing, "Кассир"_dos);
    entry(contracts::kCodeFuncNv)(unknown);
    // The errors were not cleared in between, so this covers both silent runs.
    EXPECT_THAT(boxes.errors, IsEmpty());
}

class Decoding : public testing::Test, protected CertificateUser {
protected:
    static test::Texts decodedNames() { return columnOf("DEST", QueueBase::Incoming); }
    [[nodiscard]] bool hasReceived(std::string_view name) const { return folder.exists(kReceive + std::string(name)); }
};

// The question depends on whether the bank is among the signers, not on its place: in first.txt it
// comes after the stranger and nothing is asked. A stranger, the customer alone or no signer at
// all each lead to a question.
TEST_F(Decoding, TakesOnlyWhatTheBankItselfSignedWithoutAsking)
{
    const struct {
        const char* name;
        std::string file;
        bool question;
    } cases[] = {
        {"bank.txt", fromBank("выписка"_dos), false},
        {"both.txt", fromBank("выписка"_dos, {&stranger}), false},
        {"first.txt", fromBank("выписка"_dos, {&stranger, &bank}, false), false},
        {"stranger.txt", fromBank("выписка"_dos, {&stranger}, false), true},
        {"customer.txt", fromBank("выписка"_dos, {&accountant}, false), true},
        {"unsigned.txt", fromBank("выписка"_dos, {}, false), true},
    };
    for (const auto& [name, file, question] : cases) {
        receive(name, file);
        boxes.clear();
        // 0 answers No, so a file that raises a question must leave no decoded copy.
        boxes.answers = {0};
        decode();
        EXPECT_EQ(boxes.questions.size(), question ? 1U : 0U) << name;
        EXPECT_EQ(hasReceived(std::string("_") + name), !question) << name;
        if (!question) {
            EXPECT_EQ(folder.read(kReceive + "_" + name), "выписка"_dos) << name;
        }
        EXPECT_THAT(boxes.errors, IsEmpty()) << name;
        if (question) {
            // Answered No, the row stays as it was; the next run asks again.
            ASSERT_TRUE(queue(QueueBase::Incoming).getLast());
            // The refused row has no DEST and would be decoded again with the next case, giving
            // two questions instead of one.
            queue(QueueBase::Incoming).deleteRecord();
        }
    }
    EXPECT_THAT(decodedNames(), ElementsAre("_bank.txt", "_both.txt", "_first.txt"));
    // The text "выписка" has seven letters of one byte each in the DOS encoding, hence a length of
    // 7.
    EXPECT_THAT(columnOf("LENDST", QueueBase::Incoming), ElementsAre("7", "7", "7"));
}

TEST_F(Decoding, ADocumentTakenOnTheUsersWordSaysThatTheBankDidNotSignIt)
{
    receive("a.txt", fromBank("выписка"_dos, {&stranger}, false));
    // 1 answers Yes: the document is taken although only a stranger signed it.
    boxes.answers = {1};
    decode();
    EXPECT_THAT(boxes.questions, ElementsAre("Документ 'Выписка' подписан не банком\nПродолжать ?"));
    EXPECT_THAT(decodedNames(), ElementsAre("_a.txt"));
    const std::string text = platform::toUtf8(folder.read(kReceive + "_a.txt"));
    // The note follows the document's own text, so the decoded file is longer than what was
    // signed.
    EXPECT_THAT(text, StartsWith("выписка\r\n\r\n  ******************** Информация"));
    EXPECT_THAT(text, HasSubstr("На данном документе отсутствовала подпись банка"));
}

// Two failures at different steps: an altered file decrypts but does not verify, and a damaged one
// does not even decrypt.
TEST_F(Decoding, AlteredOrUnreadableFilesFailAndLeaveNoPlainText)
{
    std::string signedFile = platform::certs::sign("выписка на 100"_dos, bank.keys(), bank.certificate()).value();
    // Three bytes replace three, so the lengths within the signed message still fit and only the
    // content no longer matches the signature.
    signedFile.replace(signedFile.find("100"), 3, "900");
    platform::certs::Trust trust;
    ASSERT_EQ(trust.addAuthorities(director.carrier + "ca"), platform::certs::Code::Ok);
    platform::certs::Recipients recipients;
    ASSERT_EQ(recipients.add(director.certificate(), trust), platform::certs::Code::Ok);
    // The file is encrypted after the change, so decryption succeeds and the fault shows only in
    // verification.
    receive("altered.txt", recipients.encrypt(signedFile).value());
    decode();
    EXPECT_THAT(boxes.errors,
                ElementsAre("Ошибка при раскодировании документа Выписка\nОщибка проверки подписи файла"));

    boxes.clear();
    queue(QueueBase::Incoming).deleteRecord();
    receive("damaged.txt", "not a message");
    decode();
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка при раскодировании документа Выписка\nОщибка расшифровки файла"));
    // The row of the altered file was deleted above, so the one left is the damaged file's, with
    // an empty DEST.
    EXPECT_THAT(decodedNames(), ElementsAre(""));
    EXPECT_FALSE(hasReceived("_altered.txt"));
    EXPECT_FALSE(hasReceived("_damaged.txt"));
    const auto files = platform::listFolder(account::getRecievePath());
    // The two are altered.txt and damaged.txt as received; a third would be a leftover of
    // decoding.
    EXPECT_EQ(files.size(), 2U) << "no copy made for the utility stays";
}

}  // namespace
}  // namespace sealdelta
