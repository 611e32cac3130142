/*
 * Runs the signing of queued documents end to end and checks what a run leaves behind: the queue
 * columns STAT, DEST and LENDST, the boxes shown, and the file in the send folder. queueDocument
 * adds a row, signAs runs over the queue, and the file named by DEST is opened with the bank's
 * keys to see its content and signers. A row that could not be signed has to keep its former
 * values, so that a later run can take it up again. Certificate validity and packing are also
 * tested alone, without a queue.
 */
#include "account/queue_bases.h"
#include "account/queue_row.h"
#include "account/user.h"
#include "crypto/alpha/runs/packing.h"
#include "crypto/alpha/runs/run.h"
#include "crypto/alpha/tests/certificate_user.h"
#include "crypto/alpha/tests/token_user.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/authority.h"
#include "platform/certs/carrier.h"
#include "platform/certs/tests/support/token_reader.h"
#include "platform/certs/trust.h"
#include "platform/os/file_system.h"
#include "tests/support/qt/windows.h"

#include <QWidget>
#include <filesystem>
#include <zlib.h>

namespace sealalpha {
namespace {

using account::QueueRow;
using account::QueueStatus;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr std::time_t kDay = 24 * 60 * 60;

class Coding : public CertificateUser {
protected:
    // Wraps the record at which the queue now stands. With several rows queued, call getLast()
    // first to reach the newest one; after setStatus the tests call updateRecord().
    [[nodiscard]] static QueueRow row() { return QueueRow(queue()); }
    [[nodiscard]] std::string sendFile(const std::string& name) const { return folder.path(kSend + name); }
};

TEST_F(Coding, AsksForASignatureOfItsSections)
{
    queueDocument(kPaymentType, "[PAYMENT]\nSUM = 100\n");
    signAs(kDirector);
    ASSERT_EQ(prompts.size(), 1U);
    EXPECT_EQ(prompts[0].keySection, "KeyMP");
    EXPECT_EQ(prompts[0].setSection, "SetMP");
    EXPECT_EQ(prompts[0].purpose, contracts::KeyPurpose::Signing);
}

TEST_F(Coding, LeavesRowsThatTheSignerHasNoPartIn)
{
    // One row for each status, so the columns below list them in this order. An empty DEST shows
    // that no signed file was recorded for them.
    for (const int status : {4, 14, 16}) {
        queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n");
        row().setStatus(QueueStatus{status});
        ASSERT_TRUE(queue().updateRecord());
    }
    signAs(kDirector);
    EXPECT_THAT(columnOf("STAT"), ElementsAre("4", "14", "16"));
    EXPECT_THAT(columnOf("DEST"), ElementsAre("", "", ""));
}

TEST_F(Coding, SignsNothingWithAWrongPasswordAndSaysSoOnceEvenSilently)
{
    queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n");
    queueDocument(kPaymentType, "[PAYMENT]\nSUM = 2\n");
    // Two rows wait but one message is expected: the password is refused once for the run, not
    // once for each document. The boxes are cleared so that the silent pass has to show its own
    // message.
    for (const bool verbose : {true, false}) {
        boxes.clear();
        signAs(kDirector, "не тот"_dos, verbose);
        EXPECT_THAT(boxes.messages, ElementsAre("Пароль не верен !"));
        EXPECT_THAT(columnOf("STAT"), ElementsAre("12", "12"));
    }
}

TEST_F(Coding, KeepsTheFirstSignatureWhenTheBankCannotBeEncryptedFor)
{
    const std::string source = queueDocument(kPaymentType, "[PAYMENT]\nSUM = 100\n");
    signAs(kDirector);
    // The file and the row as the first signature left them. The failing run below must change
    // neither.
    const std::string signedOnce = *platform::readFile(sendFile(row().dest()));
    const test::Texts rowBefore = {columnOf("STAT")[0], columnOf("DEST")[0], columnOf("LENDST")[0]};

    // The second signature now fails at reading the bank's certificate, when the first one is
    // already in the send folder. Overwriting the file or the row before that point would lose the
    // director's signature.
    setSetting("SetMP", "BankCert", "missing.pem");
    signAs(kAccountant);
    EXPECT_THAT(boxes.errors.back(), testing::HasSubstr("Чтение сертификата Банка"));
    EXPECT_EQ((test::Texts{columnOf("STAT")[0], columnOf("DEST")[0], columnOf("LENDST")[0]}), rowBefore);
    EXPECT_EQ(*platform::readFile(sendFile(row().dest())), signedOnce);

    setSetting("SetMP", "BankCert", "bank.pem");
    signAs(kAccountant);
    ASSERT_EQ(row().status(), QueueStatus::Ready);
    // Two signers show that the repeated run added to the kept file and did not start again from
    // the unsigned document.
    EXPECT_EQ(bankReads(sendFile(row().dest())).signers.size(), 2U);
}

TEST_F(Coding, CompletesAnAcceptanceDocumentWithItsAcceptedPartAndOneSignature)
{
    // ACPT marks the type whose uuencoded part is signed in place of the whole text. One signature
    // is enough to make it Ready, and the bank must read the decoded part without the line before
    // it.
    addType({{"TYPE", "40"}, {"TNAME", "ACCEPT"}, {"STAT", "12"}, {"ACPT", "1"}});
    core::MemoryDevice part;
    ASSERT_TRUE(core::uu_encodeBytes(part, "Акцептую"_dos, "accept"));
    queueDocument(40, "Требование\n" + platform::toUtf8(part.bytes()));

    signAs(kDirector);
    ASSERT_EQ(row().status(), QueueStatus::Ready);
    EXPECT_EQ(bankReads(sendFile(row().dest())).content, "Акцептую"_dos);
}

TEST_F(Coding, SignsNothingWithAnEndedCertificate)
{
    const std::time_t now = std::time(nullptr);
    // Two days back puts the end clearly before today. A certificate that ends today still signs,
    // so an end a few hours ago would not test the refusal.
    pki.reissue(director, "Иванов Иван Петрович", "cert.pem",
                {.notBefore = now - 30 * kDay, .notAfter = now - 2 * kDay});
    queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n");

    // Unlike a wrong password, an ended certificate is told only when the last argument asks for
    // messages. The row stays unsigned either way.
    signAs(kDirector, false);
    EXPECT_THAT(boxes.messages, IsEmpty());
    EXPECT_THAT(columnOf("STAT"), ElementsAre("12"));

    signAs(kDirector, true);
    ASSERT_EQ(boxes.messages.size(), 1U);
    EXPECT_THAT(boxes.messages[0], testing::StartsWith("Внимание! Период действия сертификата Вашего ключа истек '"));
    EXPECT_THAT(columnOf("STAT"), ElementsAre("12"));
}

/// "dd.mm.yyyy hh:mm:ss" in GMT, as a certificate's end is told.
std::string gmtDate(std::time_t moment)
{
    std::tm parts{};
    gmtime_r(&moment, &parts);
    // The text takes 19 characters and a terminator, so 32 bytes hold it.
    char text[32];
    std::strftime(text, sizeof text, "%d.%m.%Y %H:%M:%S", &parts);
    return text;
}

TEST_F(Coding, WarnsOfTheCertificatesEndFromTheConfiguredDaysBeforeAndSignsUpToItsLastDay)
{
    const std::time_t now = std::time(nullptr);
    // The warning starts when the end is nearer than the configured number of days. With "3", an
    // end 2 days off warns and one 3 days off does not; with an empty setting the same border lies
    // between 13 and 14.
    const struct {
        const char* confirmDays;
        std::time_t end;
        bool warns;
    } cases[] = {
        {"", now + 60, true},  // ends today
        {"", now + 13 * kDay, true},   {"", now + 14 * kDay, false},
        {"0", now + 13 * kDay, true},  // 0 stands for the 14 days of an absent setting
        {"0", now + 14 * kDay, false}, {"3", now + 2 * kDay, true},
        {"3", now + 3 * kDay, false},
    };
    for (const auto& [confirmDays, end, warns] : cases) {
        SCOPED_TRACE(testing::Message() << "CONFIRM_DAY " << confirmDays << ", " << (end - now) / kDay << " days");
        setSetting("SetMP", "CONFIRM_DAY", confirmDays);
        pki.reissue(director, "Иванов Иван Петрович", "cert.pem", {.notBefore = now - 30 * kDay, .notAfter = end});
        queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n");
        // With this status the director's signature alone makes the row Ready, so each pass can
        // check a finished document without a second signer.
        row().setStatus(QueueStatus::NeedsAnySignature);
        ASSERT_TRUE(queue().updateRecord());
        boxes.clear();

        signAs(kDirector);
        // Rows of earlier passes stay in the queue, so the check has to move to the one just
        // added.
        ASSERT_TRUE(queue().getLast());
        EXPECT_EQ(row().status(), QueueStatus::Ready);
        if (warns)
            EXPECT_THAT(boxes.messages,
                        ElementsAre("Внимание! Период действия сертификата Вашего ключа истекает '" + gmtDate(end) +
                                    "'\nДля обновления ключей Вам необходимо выполнить процедуру плановой смены "
                                    "ключей"));
        else
            EXPECT_THAT(boxes.messages, IsEmpty());
        EXPECT_THAT(boxes.errors, IsEmpty());
    }
}

TEST(CertificateValidity, EndsAfterItsLastDayAndWarnsFromTheGivenNumberOfDaysBefore)
{
    // A fixed moment at midday keeps the result independent of the clock. From here with 14 days,
    // an end 13 days later is EndsSoon, one 14 days later is Valid, and one a day earlier is
    // Ended.
    const std::time_t noon = 1767268800;  // 1 January 2026, 12:00 GMT
    const struct {
        std::time_t end;
        Validity validity;
    } cases[] = {
        {noon, Validity::EndsSoon},  // ends today: still signs
        {noon + 13 * kDay, Validity::EndsSoon},
        {noon + 14 * kDay, Validity::Valid},
        {noon - kDay, Validity::Ended},
    };
    for (const auto& [end, validity] : cases)
        EXPECT_EQ(validityOn(noon, end, 14), validity) << (end - noon) / kDay;
}

// Unpacks a bare zlib stream, without the five-byte mark that packForBank puts in front. It does
// not use unpackFromBank, so the packed format is checked independently of the code that reads it.
std::string inflated(std::string_view packed)
{
    std::string plain(1 << 20, '\0');
    // On entry size tells zlib how much room there is, here 1 MiB; on return it holds the length
    // written. A longer result would give Z_BUF_ERROR and fail the check.
    uLongf size = plain.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(plain.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                         packed.size()),
              Z_OK);
    return plain.substr(0, size);
}

TEST(Packing, CompressesFrom5120BytesOnAndRefusesDamagedStreams)
{
    // One byte below the limit: the text goes out unchanged, and reading it back without the mark
    // returns it as it is.
    const std::string small(5119, 'a');
    EXPECT_EQ(packForBank(small), small);
    EXPECT_EQ(unpackFromBank(small), small);

    const std::string large(5120, 'a');
    const std::string packed = packForBank(large);
    ASSERT_TRUE(packed.starts_with("ILZPK"));
    // The mark ILZPK is five bytes long, and the zlib stream starts right after it.
    EXPECT_EQ(inflated(std::string_view(packed).substr(5)), large);
    EXPECT_EQ(unpackFromBank(packed), large);

    // Cutting three bytes leaves the checksum at the end of the zlib stream incomplete.
    EXPECT_EQ(unpackFromBank(packed.substr(0, packed.size() - 3)), std::nullopt);  // cut short
    // zlib's uncompress by itself accepts bytes after the end of a stream, so this refusal needs a
    // check of how much input was used.
    EXPECT_EQ(unpackFromBank(packed + "x"), std::nullopt);                         // something after it
    std::string damaged = packed;
    // Index 8 is the fourth byte of the stream, past its two-byte header. The mark stays intact,
    // so the text must be refused and not passed through as unpacked.
    damaged[8] ^= 0x55;
    EXPECT_EQ(unpackFromBank(damaged), std::nullopt);
}

TEST_F(Coding, SignsFromACarrierWithACyrillicPasswordBeforeAndAfterThePasswordIsChanged)
{
    // The dialogs hand passwords over in cp1251, the key prompt of a run in cp866.
    const WinText password = "сезам откройся"_win;
    const std::string keys = carrier("new keys");
    ASSERT_EQ(entry(contracts::kMakeCarrierKey)(true, keys, password).code, 0);
    contracts::NameFields subject;
    subject.country = "RU"_win;
    subject.commonName = "Иванов Иван Петрович"_win;
    const std::string request = folder.path("request.pem");
    ASSERT_EQ(entry(contracts::kMakeCert)(subject, request, keys, password, {}), 0);

    const auto certificate = platform::certs::issueCertificate(*platform::readFile(request), pki.authority().keys(),
                                                               pki.authority().certificate());
    ASSERT_TRUE(certificate);
    // The returned text is the path of the installed certificate. Its file name goes into CertFile
    // below, and the whole path into the check of key against certificate.
    const auto installed = entry(contracts::kCopyCert)(keys, folder.write("issued.pem", certificate->pem()));
    ASSERT_EQ(installed.code, 0);
    // Points the first KeyMP record at the new carrier, so the runs below sign with the key and
    // certificate just made and not with those of the fixture.
    core::SimpleRecord& record = *account::getZBR_INIT()->get("KeyMP")->get(0);
    record.add("KeyPath", keys);
    record.add("CertPath", keys);
    record.add("CertFile", std::filesystem::path(installed.text).filename().string());
    ASSERT_EQ(entry(contracts::kCopyCaCert)(pki.authority().certificateFile, DOS2WIN(kDirector)), 0);
    ASSERT_EQ(entry(contracts::kCheckPseKey)(installed.text, keys, password), 0);

    const test::Party signer{keys, WIN2DOS(password), installed.text};
    // Queues a fresh document, signs it and tells whether the signature was made. A row that did
    // not reach NeedsSecondSignature gives false; a signed one is also checked at the bank against
    // the new certificate's subject.
    const auto signsWith = [&](const WinText& typed) {
        queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n");
        signAs(kDirector, WIN2DOS(typed));
        EXPECT_TRUE(queue().getLast());
        if (row().status() != QueueStatus::NeedsSecondSignature)
            return false;
        const test::BankReading read = test::checkAtBank(*platform::readFile(sendFile(row().dest())), bank, {&signer});
        EXPECT_THAT(read.validSigners(), ElementsAre(platform::toUtf8(certificate->subjectLine())));
        return true;
    };
    EXPECT_TRUE(signsWith(password));

    const WinText changed = "новый пароль"_win;
    // The new password comes before the old one in the arguments.
    ASSERT_EQ(entry(contracts::kChangeKeyPassword)(keys, changed, password), 0);
    EXPECT_FALSE(signsWith(password));
    // The boxes were not cleared since the first run, so a single message also shows that signing
    // with the right password said nothing.
    EXPECT_THAT(boxes.messages, ElementsAre("Пароль не верен !"));
    EXPECT_TRUE(signsWith(changed));
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(Coding, CompressesASignedDocumentFrom5120BytesOn)
{
    // Signs a document of the given length and returns the bytes that the bank gets after
    // decryption, still packed if they were packed. bankReads checks the unpacked content, which
    // has a SendNumber line before the document.
    const auto signedFor = [&](std::size_t length) {
        const std::string document(length, 'a');
        queueDocument(kPaymentType, document);
        row().setStatus(QueueStatus::NeedsAnySignature);
        EXPECT_TRUE(queue().updateRecord());
        signAs(kDirector);
        EXPECT_TRUE(queue().getLast());
        const std::string sent = sendFile(row().dest());
        EXPECT_EQ(bankReads(sent).content, "SendNumber=1\r\n" + document);
        return platform::certs::decrypt(*platform::readFile(sent), bank.keys()).value();
    };
    // A signature adds as many bytes to any document of about this size, so one run tells how long a document must
    // be to be signed into a given size.
    const std::size_t added = signedFor(4000).size() - 4000;
    // If the result were shorter than 4000 bytes, the unsigned difference would wrap to a huge
    // value and stop the test here. The bound also keeps the subtraction below from wrapping.
    ASSERT_LT(added, 4000U);

    // The limit applies to the signed size, not to the document's length. If signing added 900
    // bytes, a document of 4219 would go out as it is and one of 4220 would be packed.
    for (const std::size_t signedSize : {5119, 5120, 50000}) {
        SCOPED_TRACE(signedSize);
        const std::string plain = signedFor(signedSize - added);
        if (signedSize < 5120) {
            EXPECT_EQ(plain.size(), signedSize);
            EXPECT_FALSE(plain.starts_with("ILZPK"));
        } else {
            ASSERT_TRUE(plain.starts_with("ILZPK"));
            EXPECT_EQ(inflated(std::string_view(plain).substr(5)).size(), signedSize);
            EXPECT_LT(plain.size(), signedSize / 4) << "a run of one letter packs well";
        }
    }
    EXPECT_THAT(boxes.errors, IsEmpty());
}

}  // namespace
}  // namespace sealalpha

namespace sealalpha {
namespace {

namespace certs = platform::certs;

// GoogleTest wants one fixture class for a suite, so the token tests need a suite of their own
// beside Coding.
class CodingOnToken : public TokenUser {};

TEST_F(CodingOnToken, AsksThePinOnceARunEvenSilently)
{
    queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n");
    queueDocument(kPaymentType, "[PAYMENT]\nSUM = 2\n");
    // One step is queued for two rows, so the PIN typed here has to serve for the whole run. The
    // line break submits the form.
    script.then([](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), "Ввод пароля для доступа к eToken");
        test::typeText("4711\n");
    });
    signAs(kDirector, false);
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(columnOf("STAT"), ElementsAre("4", "4"));
}

TEST_F(CodingOnToken, FindsNoTokenWhenItsReaderGoesAtThePinAndKeepsItsRefusals)
{
    queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n");
    // Builds the expected error text from the code's number, so the two failures below differ in
    // that number alone.
    const auto failure = [](certs::Code code) {
        return "Ошибка библиотеки MessagePro [" + std::to_string(certs::number(code)) +
               "] при операции Чтение сертификатов авторитета";
    };

    // A wrong PIN while the token is in place: the token itself refuses it and counts one refusal.
    script.then([](QWidget&) { test::typeText("1111\n"); });
    signAs(kDirector);
    ASSERT_THAT(boxes.errors, ElementsAre(failure(certs::Code::TokenPinRefused)));
    ASSERT_EQ(reader.refusals(), 1);

    boxes.clear();
    script.then([this](QWidget&) {
        // The reader goes while the form is open, before the PIN is typed. The run must report an
        // absent token and not a refused PIN.
        reader.unplug();
        test::typeText("4711\n");
    });
    signAs(kDirector);
    EXPECT_THAT(boxes.errors, ElementsAre(failure(certs::Code::TokenAbsent)));
    EXPECT_THAT(columnOf("STAT"), ElementsAre("12"));
    // The counter is read with the reader back in place. It must still be 1, since the second PIN
    // did not reach the token.
    reader.plugIn();
    EXPECT_EQ(reader.refusals(), 1) << "neither one more refusal nor a right PIN";
}

TEST_F(Coding, TellsEvenSilentlyThatTheDocumentCannotBeCopied)
{
    const std::string source = queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n");
    // The row stays while its source file goes, so the run fails at copying the document. The
    // error must appear although messages are turned off, and the row must remain unsigned.
    platform::removeFile(sendFile(source));
    signAs(kDirector, false);
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка создания файла"));
    EXPECT_THAT(columnOf("STAT"), ElementsAre("12"));
    EXPECT_THAT(columnOf("DEST"), ElementsAre(""));
}

}  // namespace
}  // namespace sealalpha
