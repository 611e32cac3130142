/*
 * Runs signing and decoding from the prompt to the queue and the files on disk. The coding tests
 * compare the row and its document before and after failures, and open the sent file as the bank
 * would to see whose signatures it carries. The decoding tests put documents with various signers
 * into the incoming queue and check whether each is taken, asked about or refused. Library errors
 * come as windows that a ModalScript must close, while questions and plain errors are recorded in
 * boxes.
 */
#include "account/user.h"
#include "crypto/beta/tests/support/carrier_user.h"
#include "platform/certs/certs.h"
#include "platform/os/file_system.h"
#include "tests/support/qt/windows.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <filesystem>

namespace sealbeta {
namespace {

namespace certs = platform::certs;
using account::QueueBase;
using account::QueueStatus;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;
using testing::UnorderedElementsAre;

/// Expects the library's error window with this code and step, and closes it.
test::ModalScript::Step libraryError(int code, const QString& step, const QString& screenshot = {})
{
    // Copies its arguments, because the step outlives this call; an empty screenshot name means
    // that no picture is taken.
    return [=](QWidget& window) {
        EXPECT_EQ(window.windowTitle(), "Ошибка библиотеки MessagePro");
        EXPECT_EQ(window.findChild<QLineEdit*>()->text(), QString::number(code));
        EXPECT_EQ(window.findChild<QPlainTextEdit*>()->toPlainText(), step);
        if (!screenshot.isEmpty())
            test::saveScreenshot(window, screenshot);
        test::clickButton(window, "ОК");
    };
}

class Coding : public testing::Test, protected CarrierUser {
protected:
    // Whatever way a run ended, its wait message must be gone by the end of the test.
    void TearDown() override { EXPECT_FALSE(boxes.waiting); }
};

TEST_F(Coding, AsksForASignatureOfItsSectionAndWaitsWhileSigning)
{
    queueOrder();
    // The first signature alone is not the end: the row is checked for Ready after the accountant
    // has signed too.
    signAs(kDirector);
    ASSERT_EQ(prompts.size(), 1U);
    EXPECT_EQ(prompts[0].keySection, "KeyMP");
    EXPECT_EQ(prompts[0].purpose, contracts::KeyPurpose::Signing);
    signAs(kAccountant);
    EXPECT_EQ(row().status(), QueueStatus::Ready);
    EXPECT_THAT(boxes.waits, ElementsAre("Подписывание документов", "Подписывание документов"));
}

TEST_F(Coding, AFailedEncryptionLeavesTheRowAsItWasAndARetrySignsOnce)
{
    queueOrder();
    signAs(kDirector);
    // The snapshot is taken after the first signature, so the comparison below shows that the
    // failed second one changed nothing.
    const std::string signedOnce = state();

    // Hiding the bank's certificate makes the second run fail with 202 while the signer's own
    // files stay in place.
    std::filesystem::rename(accountant.carrier + "cert/bank.pem", accountant.carrier + "cert/bank.old");
    test::ModalScript script;
    script.then(libraryError(202, "Чтение сертификата Банка", "beta-library-error"));
    signAs(kAccountant);
    EXPECT_EQ(state(), signedOnce);

    std::filesystem::rename(accountant.carrier + "cert/bank.old", accountant.carrier + "cert/bank.pem");
    signAs(kAccountant);
    const auto opened = atBank(sentFile());
    ASSERT_TRUE(opened);
    // Exactly two signers: had the failed attempt left its signature behind, the accountant would
    // be listed twice.
    EXPECT_THAT(opened->validSigners(), UnorderedElementsAre("/C=RU/CN=Директор", "/C=RU/CN=Бухгалтер"));
    EXPECT_EQ(row().status(), QueueStatus::Ready);
}

TEST_F(Coding, AWrongPasswordStopsBeforeAnyRowAndASilentRunShowsNothing)
{
    queueOrder();
    const std::string before = state();
    {
        // The script ends with this block, so the two runs after it have no step queued that could
        // close a library window.
        test::ModalScript script;
        script.then(libraryError(172, "Считывание секретного ключа"));
        signAs(kDirector, "не тот"_dos);
    }
    // The same wrong password in a silent run; with no window and no recorded error, the unchanged
    // state is the one trace to check.
    signAs(kDirector, "не тот"_dos, false);
    signAs("Кассир"_dos);
    EXPECT_EQ(state(), before);
    // The single message belongs to the unknown name, which fails at the record lookup before a
    // key is read.
    EXPECT_THAT(boxes.errors, ElementsAre("Имя Кассир не найдено в списке ключей"));
}

class Decoding : public testing::Test, protected CarrierUser {
protected:
    // A row that has not been decoded shows here as an empty string.
    static test::Texts decodedNames() { return columnOf("DEST", QueueBase::Incoming); }
    [[nodiscard]] bool hasReceived(const std::string& name) const { return folder.exists(kReceive + name); }
};

TEST_F(Decoding, TakesOnlyTheBanksOwnCertificateWithoutAsking)
{
    enum class Outcome { Decoded, Asked, Failed };
    const test::Party stranger = pki.enrol("stranger", "Учебный банк2");
    // The same name and serial number as the bank's, but not its certificate: its signature claims the bank's.
    const test::Party impostor =
        pki.enrol("impostor", "Учебный банк", {.serialNumber = bank.certificate().record().serialNumber.bytes()});
    // One bank signature is enough even beside a stranger's. A document with no bank signature, or
    // with none at all, leads to a question, while one that claims the bank's name and serial
    // number falsely is an error with no question.
    const struct {
        const char* name;
        std::string file;
        Outcome outcome;
    } cases[] = {
        {"bank.txt", fromBank("выписка"_dos, {&bank}), Outcome::Decoded},
        {"both.txt", fromBank("выписка"_dos, {&stranger, &bank}), Outcome::Decoded},
        {"stranger.txt", fromBank("выписка"_dos, {&stranger}), Outcome::Asked},
        {"customer.txt", fromBank("выписка"_dos, {&accountant}), Outcome::Asked},
        {"unsigned.txt", fromBank("выписка"_dos, {}), Outcome::Asked},
        {"impostor.txt", fromBank("выписка"_dos, {&impostor}), Outcome::Failed},
    };
    for (const auto& [name, file, outcome] : cases) {
        receive(name, file);
        boxes.clear();
        // Answers the question, if one comes, with a refusal, so the documents asked about are not
        // written either.
        boxes.answers = {0};
        test::ModalScript script;
        if (outcome == Outcome::Failed)
            script.then(libraryError(206, "Ошибка при раскодировании документа Выписка\nПроверка подписи"));
        decode();
        EXPECT_EQ(boxes.questions.size(), outcome == Outcome::Asked ? 1U : 0U) << name;
        EXPECT_EQ(hasReceived(std::string("_") + name), outcome == Outcome::Decoded) << name;
        EXPECT_THAT(boxes.errors, IsEmpty()) << name;
        // An undecoded row has no DEST, so the next decode would take it up again and disturb the
        // counts of the following case. It is the last row, as it was received in this turn.
        if (outcome != Outcome::Decoded) {
            ASSERT_TRUE(queue(QueueBase::Incoming).getLast());
            queue(QueueBase::Incoming).deleteRecord();
        }
    }
    EXPECT_THAT(decodedNames(), ElementsAre("_bank.txt", "_both.txt"));
    EXPECT_EQ(folder.read(kReceive + "_both.txt"), "выписка"_dos);
}

TEST_F(Decoding, MarksWhatTheUserTakesWithoutTheBanksSignature)
{
    receive("client.txt", fromBank("выписка"_dos, {&accountant}));
    // The user agrees this time: the document is written, with a notice after its text.
    boxes.answers = {1};
    decode();
    EXPECT_THAT(boxes.questions, ElementsAre("Документ 'Выписка' подписан не банком\nПродолжать ?"));
    EXPECT_THAT(platform::toUtf8(folder.read(kReceive + "_client.txt")),
                StartsWith("выписка\r\n\r\n  ******************** Информация"));
    EXPECT_THAT(decodedNames(), ElementsAre("_client.txt"));
}

TEST_F(Decoding, FailsWhereTheBanksOwnCertificateDoesNotHold)
{
    std::string signedFile = certs::sign("выписка на 100"_dos, bank.keys(), bank.certificate()).value();
    // The replacement has the same length, so the structure around the text stays readable and
    // only the signed content differs. It is done before encryption, which lets the file decrypt
    // normally and fail at the signature check with 206.
    signedFile.replace(signedFile.find("100"), 3, "900");
    certs::Trust trust;
    ASSERT_EQ(trust.addAuthorities(director.carrier + "ca"), certs::Code::Ok);
    certs::Recipients recipients;
    ASSERT_EQ(recipients.add(director.certificate(), trust), certs::Code::Ok);
    // The withdrawal is in force for both cases, yet the altered file still answers with 206 and
    // not with 208.
    pki.revoke(director, {bank.certificate()});

    const struct {
        const char* name;
        std::string file;
        int code;
    } cases[] = {
        {"altered.txt", recipients.encrypt(signedFile).value(), 206},
        // A withdrawn bank key is no stranger's document that the user may take on trust.
        {"revoked.txt", fromBank("выписка"_dos, {&bank}), 208},
    };
    for (const auto& [name, file, code] : cases) {
        receive(name, file);
        test::ModalScript script;
        // The window names the answer above the step.
        script.then(libraryError(code, "Ошибка при раскодировании документа Выписка\nПроверка подписи"));
        decode();
        EXPECT_FALSE(hasReceived(std::string("_") + name)) << name;
        // The one row present has an empty DEST, so it still counts as not decoded.
        EXPECT_THAT(decodedNames(), ElementsAre("")) << name;
        ASSERT_TRUE(queue(QueueBase::Incoming).getLast());
        queue(QueueBase::Incoming).deleteRecord();
    }
    EXPECT_THAT(boxes.questions, IsEmpty());
}

}  // namespace
}  // namespace sealbeta
