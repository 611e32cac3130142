/*
 * Tests the certificate entries of the module from the key to the printout: requests, storing,
 * verification, viewing and printing. The Certificates fixture makes a key on a carrier, and its
 * issue helper plays the authority, so most tests start by making a request and having it issued.
 * Viewer, RequestType and Printing reuse that fixture for windows and printed forms. Messages of
 * the module are collected in boxes, and dialogs are served by a ModalScript that has to be set up
 * before the call that opens them.
 */
#include "account/user.h"
#include "contracts/document_type.h"
#include "crypto/alpha/certificates/certificate_printing.h"
#include "crypto/alpha/tests/module_test.h"
#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/taskfile/task_ini.h"
#include "kernel/report/compiled_form.h"
#include "platform/certs/authority.h"
#include "platform/certs/carrier.h"
#include "platform/certs/request.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/os/process.h"
#include "platform/printing/pdf_capture.h"
#include "tests/support/folders.h"
#include "tests/support/pdf/pdf_text.h"
#include "tests/support/qt/windows.h"
#include "tools/stencilc/compiler.h"

#include <QDir>
#include <QFontInfo>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>

namespace sealalpha {
namespace {

using contracts::CertCode;
using contracts::NameFields;
using test::clickButton;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

// The entries return plain numbers, so an expected CertCode is converted before it is compared.
constexpr int code(CertCode value)
{
    return static_cast<int>(value);
}

class Certificates : public ModuleTest {
protected:
    // The members keys and password have their initial values before this body runs, so the key
    // can be made with them. A throw here fails the test before its own steps begin.
    Certificates()
    {
        if (entry(contracts::kMakeCarrierKey)(true, keys, password).code != 0)
            throw std::runtime_error("no key");
    }

    // The organization holds quotes and an ampersand on purpose: the tests expect them back
    // unchanged in the request, the viewer and the quick view. The blank title serves the checks
    // that such a field is left out.
    [[nodiscard]] static NameFields subject()
    {
        NameFields fields;
        fields.country = "RU"_win;
        fields.stateOrProvince = "Московская обл."_win;
        fields.locality = "Химки"_win;
        fields.organization = "ООО \"Ромашка\" & сыновья"_win;
        fields.organizationalUnit = "Бухгалтерия"_win;
        fields.title = "   "_win;  // blank: left out
        fields.commonName = "Иванов Иван Петрович"_win;
        fields.email = "ivanov@example.ru"_win;
        return fields;
    }

    // Signs the request with the test authority's keys and writes the certificate as a file. The
    // request file has to exist already.
    [[nodiscard]] std::string issue(const std::string& requestFile) const
    {
        const auto request = platform::readFile(requestFile);
        const auto certificate =
            platform::certs::issueCertificate(*request, pki.authority().keys(), pki.authority().certificate());
        if (!certificate)
            throw std::runtime_error("not issued: " + std::to_string(platform::certs::number(certificate.code())));
        // The counter gives every call a new file name, c1.pem and then c2.pem, so several
        // certificates for one request do not overwrite each other.
        static int issued = 0;
        return folder.write("issued/c" + std::to_string(++issued) + ".pem", certificate->pem());
    }

    // Parses the file on disk afresh at each call, so it shows what was really saved and not what
    // the open settings hold.
    [[nodiscard]] core::SimpleTask saved() const { return core::SimpleTask::fromText(folder.read(kUser + "zbr.ini")); }

    const std::string keys = carrier("keys");
    const WinText password = "сезам"_win;
};

// Follows one request through its whole life: written, read back, issued for and matched with the
// key on the carrier.
TEST_F(Certificates, AreRequestedWithTheFieldsThatAreFilledIn)
{
    const std::string file = folder.path("request.pem");
    ASSERT_EQ(entry(contracts::kMakeCert)(subject(), file, keys, password, {}), 0);

    NameFields read;
    read.title = "прежняя"_win;  // a field that the request lacks stays as it was
    ASSERT_EQ(entry(contracts::kGetRequestInfo)(file, keys, read), 0);
    EXPECT_EQ(read.organization, subject().organization);
    EXPECT_EQ(read.commonName, subject().commonName);
    EXPECT_EQ(read.title, "прежняя"_win);
    EXPECT_EQ(entry(contracts::kGetRequestFingerprint)(file).code, 0);
    EXPECT_FALSE(entry(contracts::kGetRequestFingerprint)(file).text.empty());
    EXPECT_FALSE(entry(contracts::kGetRequestKey)(file).text.empty());

    // The authority issues for it, and the certificate belongs to the key.
    const std::string certificate = issue(file);
    EXPECT_EQ(entry(contracts::kCheckPseKey)(certificate, keys, password), 0);
    EXPECT_THAT(boxes.errors, IsEmpty());
}

// Both refusals aim at the same path, so the check that no file exists covers the wrong password
// and the long name together.
TEST_F(Certificates, AreNotRequestedWithAWrongPasswordOrAnOverlongName)
{
    const std::string file = folder.path("request.pem");
    EXPECT_EQ(entry(contracts::kMakeCert)(subject(), file, keys, "не тот"_win, {}), 172);
    EXPECT_THAT(boxes.errors,
                ElementsAre("Ошибка чтения секретного ключа пользователя\nВероятно введен неправильный пароль."));

    NameFields overlong = subject();
    // One character more than the 64 that the X.509 standard allows for an organization name.
    overlong.organization = WinText::fromBytes(std::string(65, 'x'));
    EXPECT_NE(entry(contracts::kMakeCert)(overlong, file, keys, password, {}), 0);
    EXPECT_FALSE(platform::exists(file));

    EXPECT_EQ(entry(contracts::kGetRequestFingerprint)(folder.path("none.pem")).code, 1);
    // Earlier refusals have left their messages in the list, so only the last one is looked at.
    EXPECT_EQ(boxes.errors.back(), "Ошибка получения свертки запроса на сертификат");
}

// A planned change needs two keys on one carrier: the current one with its certificate, and a new
// one for which the next certificate is requested.
TEST_F(Certificates, OfAPlannedKeyChangeAreVouchedForByTheCurrentKey)
{
    const std::string first = folder.path("first.pem");
    ASSERT_EQ(entry(contracts::kMakeCert)(subject(), first, keys, password, {}), 0);
    const std::string current = issue(first);

    // The fixture made its key with true. With false the first key has to survive beside the new
    // one, which the check of the current certificate at the end confirms. The text of the answer
    // names the new key for the planned request.
    const auto newKey = entry(contracts::kMakeCarrierKey)(false, keys, password);
    ASSERT_EQ(newKey.code, 0);
    const std::string planned = folder.path("planned.pem");
    ASSERT_EQ(entry(contracts::kMakeCertPlan)(subject(), planned, keys, password, current, newKey.text), 0);

    const auto record = platform::certs::readRequest(*platform::readFile(planned));
    ASSERT_TRUE(record);
    EXPECT_TRUE(record->plannedChange);
    // The request has to carry the current certificate itself, not merely a mark that the change
    // is planned.
    EXPECT_TRUE(*record->currentCertificate == *platform::certs::Certificate::readFile(current));

    // The new certificate is for the new key, and both belong to the carrier.
    const std::string next = issue(planned);
    EXPECT_EQ(entry(contracts::kCheckPseKey)(next, keys, password), 0);
    EXPECT_EQ(entry(contracts::kCheckPseKey)(current, keys, password), 0);
    // Both certificates match the carrier, so without this comparison the same certificate twice
    // would pass as well.
    EXPECT_FALSE(*platform::certs::Certificate::readFile(next) == *platform::certs::Certificate::readFile(current));
}

// A certificate is recognized by its content and not by its file name. A new one takes the lowest
// free number, even when that is a gap between others.
TEST_F(Certificates, AreStoredOnceUnderTheFirstFreeName)
{
    const std::string request = folder.path("request.pem");
    ASSERT_EQ(entry(contracts::kMakeCert)(subject(), request, keys, password, {}), 0);
    const std::string first = issue(request);
    // Issuing again for the same request gives a different certificate, so the store has to treat
    // these as separate ones.
    const std::string second = issue(request);
    const std::string third = issue(request);

    const std::string store = carrier("certs");
    const auto stored = entry(contracts::kCopyCert)(store, first);
    ASSERT_EQ(stored.code, 0);
    EXPECT_THAT(stored.text, EndsWith("cert0000.pem"));
    // Placed by hand under number 2, this file leaves number 1 free between two taken names.
    ASSERT_TRUE(platform::copyFile(second, store + "cert0002.pem"));

    // The third certificate fills the gap as cert0001.pem. Storing it again gives the same name
    // back, and the second one is found under the name it was given by hand.
    const auto next = entry(contracts::kCopyCert)(store, third);
    EXPECT_THAT(next.text, EndsWith("cert0001.pem"));
    EXPECT_THAT(entry(contracts::kCopyCert)(store, third).text, EndsWith("cert0001.pem"));
    EXPECT_THAT(entry(contracts::kCopyCert)(store, second).text, EndsWith("cert0002.pem"));

    // A request is a readable PEM file but no certificate, so it is refused. An empty folder name
    // has a code of its own.
    EXPECT_EQ(entry(contracts::kCopyCert)(store, request).code, code(CertCode::CannotCopy));
    EXPECT_EQ(entry(contracts::kCopyCert)({}, first).code, code(CertCode::NoCertFolder));
}

// What is written to the floppy goes into the installation's own folder, an authority's certificate too: never into the
// folder that every installation once shared, whose authorities another installation trusts.
TEST_F(Certificates, OfAnAuthorityOnTheFloppyGoIntoTheInstallationsOwnFolder)
{
    // Stands for the folder shared by installations, apart from the test's own folder, so that the
    // two can be compared at the end.
    const test::TempFolder program;
    const SharedFloppy floppy(program.path("FLOPPY"));
    const std::string request = folder.path("request.pem");
    ASSERT_EQ(entry(contracts::kMakeCert)(subject(), request, keys, password, {}), 0);
    // Another installation's key and authority, where an earlier version put them.
    ASSERT_EQ(platform::certs::createCarrier(program.path("FLOPPY"), false), platform::certs::Code::Ok);
    // The other installation's folder starts with exactly one authority, which the count below
    // relies on.
    program.write("FLOPPY/ca/cert0000.pem", platform::readFile(issue(request)).value());
    // This installation's key on the floppy, as the defaults make it, once the user agrees beside the other's key.
    test::ModalScript script;
    // The floppy already holds a key, so making another one raises a question. The answer has to
    // be waiting before the call.
    script.answer("удалить их", "Да");
    ASSERT_EQ(entry(contracts::kMakeCarrierKey)(true, "", password).code, 0);

    const auto stored = entry(contracts::kCopyCert)("a:\\ca\\", issue(request));
    ASSERT_EQ(stored.code, 0);
    // A count of 1 means that the planted authority is still alone there. The next check shows
    // that the installation's own folder was made.
    EXPECT_EQ(platform::listFolder(program.path("FLOPPY/ca/")).size(), 1U)
        << "the other installation's authorities now hold " << stored.text;
    EXPECT_TRUE(folder.exists("FLOPPY/ca"));
}

TEST_F(Certificates, OfTheBankAreRecordedInTheSettings)
{
    // With this setting the bank's folder is chosen without a dialog. The test further down that
    // leaves it out has to deal with one.
    writeText(kData + "mespro.ini", "[MESPRO]\nLDIR = YES\n");
    const std::string request = folder.path("request.pem");
    ASSERT_EQ(entry(contracts::kMakeCert)(subject(), request, keys, password, {}), 0);
    const std::string bank = issue(request);

    const auto stored = entry(contracts::kCopyBankCert)(bank);
    ASSERT_EQ(stored.code, 0);
    // The caller gets the full path, while the settings record the folder relative to the
    // installation and the file name apart from it.
    EXPECT_EQ(stored.text, folder.path("mespro\\bank\\cert0000.pem"));
    const core::SimpleTask settingsFile = saved();
    const core::SimpleRecord& settings = settingsFile.record("SetMP");
    EXPECT_EQ(settings.asString("DirBankCert"), "mespro\\bank\\");
    EXPECT_EQ(settings.asString("BankCert"), "cert0000.pem");
}

// The open settings are shared, so a value left there after a failed save would reach the disk
// with the next save.
TEST_F(Certificates, OfTheBankStayOutOfTheOpenSettingsWhenTheyCannotBeSaved)
{
    writeText(kData + "mespro.ini", "[MESPRO]\nLDIR = YES\n");
    const std::string request = folder.path("request.pem");
    ASSERT_EQ(entry(contracts::kMakeCert)(subject(), request, keys, password, {}), 0);
    const std::string bank = issue(request);

    std::filesystem::remove(folder.path(kUser + "zbr.ini"));
    // A folder under the file's name makes the save fail without depending on access rights.
    std::filesystem::create_directory(folder.path(kUser + "zbr.ini"));  // cannot be replaced
    EXPECT_NE(entry(contracts::kCopyBankCert)(bank).code, 0);
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка записи на диск"));
    // A later save, by whoever makes it, must not record the certificate that this one could not.
    const core::TaskINI& open = *account::getZBR_INIT();
    // Either outcome is right: no section at all, or a section without a bank certificate.
    EXPECT_TRUE(!open.has("SetMP") || open.record("SetMP").asString("BankCert").empty());
}

TEST_F(Certificates, OfTheBankWaitForAFolderThatTheUserMayRefuse)
{
    const std::string request = folder.path("request.pem");
    ASSERT_EQ(entry(contracts::kMakeCert)(subject(), request, keys, password, {}), 0);
    const std::string bank = issue(request);

    test::ModalScript script;
    // Closing the dialog without a choice is the refusal. The call has to return its own code for
    // that and leave the saved settings without the section.
    script.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Выбор директории для хранения сертификата банка");
        dialog.close();
    });
    EXPECT_EQ(entry(contracts::kCopyBankCert)(bank).code, code(CertCode::BankFolderCancelled));
    EXPECT_FALSE(saved().has("SetMP"));
}

// The signature is found by name and its KeyPath tells the carrier. The name is stored in the DOS
// code page and passed in the Windows one, so the lookup has to convert.
TEST_F(Certificates, OfAnAuthorityGoToTheCarrierOfTheNamedSignature)
{
    setSetting("KeyMP", "IdentRSA", "Директор"_dos);
    setSetting("KeyMP", "KeyPath", keys);
    const std::string authority = pki.authority().certificateFile;

    EXPECT_EQ(entry(contracts::kCopyCaCert)(authority, "Директор"_win), 0);
    // Any content will do: the check is that a file with this name can be read in the carrier's ca
    // folder.
    EXPECT_THAT(platform::readFile(keys + "ca/cert0000.pem"), testing::Optional(testing::_));

    // An unknown name is refused with a code and exactly one message, and no carrier is guessed.
    EXPECT_EQ(entry(contracts::kCopyCaCert)(authority, "Кассир"_win), code(CertCode::NoSignature));
    EXPECT_THAT(boxes.errors, ElementsAre("Настройки пользователя отсутcтвуют"));
}

TEST_F(Certificates, AreVerifiedUnderTheirAuthority)
{
    const std::string request = folder.path("request.pem");
    ASSERT_EQ(entry(contracts::kMakeCert)(subject(), request, keys, password, {}), 0);
    const std::string certificate = issue(request);
    EXPECT_EQ(entry(contracts::kVerifyCertFile)(certificate, pki.authority().certificateFile), 0);

    // A second authority with keys of its own. The certificate has to fail under it, or the
    // success above would prove little.
    const test::Pki stranger;
    EXPECT_NE(entry(contracts::kVerifyCertFile)(certificate, stranger.authority().certificateFile), 0);

    NameFields subjectRead;
    ASSERT_EQ(entry(contracts::kGetCertInfo)(certificate, keys, subjectRead), 0);
    EXPECT_EQ(subjectRead.commonName, "Иванов Иван Петрович"_win);
}

}  // namespace
}  // namespace sealalpha

namespace sealalpha {
namespace {

// Adds nothing to the fixture but a suite name, so that the tests of the viewer are listed apart.
class Viewer : public Certificates {};

TEST_F(Viewer, ShowsTheSubjectTheIssuerAndTheParametersOfACertificate)
{
    const std::string request = folder.path("request.pem");
    ASSERT_EQ(entry(contracts::kMakeCert)(subject(), request, keys, password, {}), 0);
    const std::string certificate = issue(request);

    test::ModalScript script;
    script.then([](QWidget& dialog) {
        const QString subject = dialog.findChild<QPlainTextEdit*>("mSubject")->toPlainText();
        // The whole text is compared, so it also proves the order of the lines and that the blank
        // title has left no line behind.
        EXPECT_EQ(subject, "C=RU\nSP=Московская обл.\nL=Химки\nO=ООО \"Ромашка\" & сыновья\nOU=Бухгалтерия\n"
                           "CN=Иванов Иван Петрович\nEA=ivanov@example.ru");
        EXPECT_EQ(dialog.findChild<QPlainTextEdit*>("mIssuer")->toPlainText(), "C=RU\nCN=Test authority");
        EXPECT_TRUE(dialog.findChild<QPlainTextEdit*>("mText")->toPlainText().startsWith("-----BEGIN CERTIFICATE"));
        const auto* parameters = dialog.findChild<QTableWidget*>("mdInfo");
        EXPECT_EQ(parameters->horizontalHeaderItem(0)->text(), "Наименование");
        ASSERT_EQ(parameters->rowCount(), 8);
        EXPECT_EQ(parameters->item(1, 0)->text(), "Серийный номер");
        EXPECT_TRUE(QFontInfo(dialog.findChild<QPlainTextEdit*>("mSubject")->font()).fixedPitch());
        EXPECT_EQ(test::findButton(dialog, "Печать"), nullptr);  // not without CERT_PRINT
        test::saveScreenshot(dialog, "sealalpha-certificate");
        auto* tabs = dialog.findChild<QTabWidget*>();
        // The second tab is opened just for its picture, and the first is restored before the
        // window closes.
        tabs->setCurrentIndex(1);
        test::saveScreenshot(dialog, "sealalpha-certificate-parameters");
        tabs->setCurrentIndex(0);
        // Closes the window. Until then the kShowCert call below does not return.
        test::pressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(entry(contracts::kShowCert)(certificate), 0);

    std::vector<contracts::CertificateField> fields;
    ASSERT_EQ(entry(contracts::kGetCertFields)(certificate, fields), 0);
    std::vector<std::string> names;
    for (const auto& field : fields)
        names.push_back(field.name);
    // The order counts here too. The title is missing from the names because it was blank in the
    // request.
    EXPECT_THAT(names, ElementsAre("Version", "SerialNumber", "NotBefore", "NotAfter", "Country", "StateOrP",
                                   "Locality", "Organization", "OrgUnit", "CommonName", "Email"));
}

TEST_F(Viewer, TellsOfAFileWithoutACertificateAndShowsNothing)
{
    // The call answers 0 although nothing could be shown, so the message is the one sign of the
    // failure.
    EXPECT_EQ(entry(contracts::kShowCert)(folder.write("junk.pem", "junk")), 0);
    EXPECT_THAT(boxes.errors, ElementsAre(testing::HasSubstr("Чтение файла сертификата")));
}

}  // namespace
}  // namespace sealalpha

namespace sealalpha {
namespace {

class RequestType : public Certificates {};

// The entries are reached here as the queue uses them, by document type and file name, and not by
// a path to a certificate.
TEST_F(RequestType, ShowsAQueuedRequestAndGivesItsQuickViewLines)
{
    // The request is written straight into the outgoing folder, where kShowTask looks for it by
    // its bare name.
    const std::string file = folder.path(kSend + "c00001.req");
    ASSERT_EQ(entry(contracts::kMakeCert)(subject(), file, keys, password, {}), 0);

    test::ModalScript script;
    script.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Параметры запроса");
        // The form only shows a request that already exists, so its fields are locked and the
        // button that would create one is absent.
        EXPECT_TRUE(dialog.findChild<QLineEdit*>("edLocality")->isReadOnly());
        EXPECT_EQ(dialog.findChild<QLineEdit*>("edLocality")->text(), "Химки");
        EXPECT_EQ(test::findButton(dialog, "Создать"), nullptr);
        test::saveScreenshot(dialog, "sealalpha-request-view");
        clickButton(dialog, "Выход");
    });
    EXPECT_EQ(entry(contracts::kShowTask)(kPaymentType, "c00001.req", folder.path(kSend), {}, false),
              contracts::ShowResult::AsText);

    // Without a file name there is nothing to show, and the user is pointed to the right menu item
    // by a plain message instead of an error.
    EXPECT_EQ(entry(contracts::kShowTask)(kPaymentType, {}, folder.path(kSend), {}, false),
              contracts::ShowResult::Failed);
    EXPECT_THAT(boxes.messages, ElementsAre("Для создания сертификата восползуйтесь пуктом меню 'Кодирование'."));

    // The name comes from a queue row: one that leaves the folder is not read, even when it leads back to a request.
    for (const std::string_view climbing : {"..\\SEND\\c00001.req", "../SEND/c00001.req"}) {
        // Cleared in each round, so that the count of 1 below belongs to this name alone.
        boxes.errors.clear();
        EXPECT_EQ(entry(contracts::kShowTask)(kPaymentType, climbing, folder.path(kSend), {}, false),
                  contracts::ShowResult::Failed)
            << climbing;
        EXPECT_EQ(boxes.errors.size(), 1U) << climbing;
    }

    test::Texts lines;
    // The lines arrive in the module's own code page and are converted to compare with the UTF-8
    // literals here.
    const auto collect = [&lines](std::string_view line) { lines.push_back(platform::toUtf8(line)); };
    EXPECT_TRUE(entry(contracts::kQuickView)(queue(), file, false, 0, collect));
    EXPECT_THAT(lines, ElementsAre("Запрос на получение сертификата", "   Организация 'ООО \"Ромашка\" & сыновья'",
                                   "   Имя пользователя 'Иванов Иван Петрович'"));
    lines.clear();
    // An unreadable request still counts as handled: the result is true, and the single line tells
    // of the error. Only its beginning is compared, because a code follows.
    EXPECT_TRUE(entry(contracts::kQuickView)(queue(), folder.write("junk.req", "junk"), false, 0, collect));
    EXPECT_THAT(lines, ElementsAre(testing::StartsWith("Ошибка чтения файла сертификата. Код (Message-Pro) ")));
}

}  // namespace
}  // namespace sealalpha

namespace sealalpha {
namespace {

// The forms are not installed here but in the tests that need them, since one test checks what
// happens without a form.
class Printing : public Certificates {
protected:
    std::string certificate()
    {
        const std::string request = folder.path("request.pem");
        // EXPECT is used because the ASSERT macros of GoogleTest return without a value, which a
        // function that returns a string does not allow.
        EXPECT_EQ(entry(contracts::kMakeCert)(subject(), request, keys, password, {}), 0);
        return issue(request);
    }
};

TEST_F(Printing, PrintsTheCertificateAndTheCardWithTheirFingerprint)
{
    installForm("mespcert");
    installForm("cardcert");
    const std::string file = certificate();
    // Read from the certificate itself, so both printouts are measured against the same
    // independent value.
    const std::string fingerprint = platform::certs::Certificate::readFile(file)->fingerprint();

    const std::string printout = platform::storedPath(folder.path("cert.txt"));
    ASSERT_EQ(writeCertificatePrintout(file, kCertificateForm, printout), 0);
    const std::string text = platform::toUtf8(folder.read("cert.txt"));
    EXPECT_THAT(text, HasSubstr("Владелец:          Иванов Иван Петрович"));
    EXPECT_THAT(text, HasSubstr("Отпечаток:\r\n   " + fingerprint));
    // The line break in front ties the label to the beginning of a line, as the two letters could
    // occur inside other text.
    EXPECT_THAT(text, HasSubstr("\r\nпо:                "));
    EXPECT_THAT(text, HasSubstr("Издатель:          Test authority"));

    // The card's texts are told apart by position alone: 0 comes out as the organization, 11 as
    // the passport and 14 as the note. Positions that are not set stay empty.
    contracts::CardTexts card;
    card[0] = "ООО Ромашка"_dos;
    card[8] = "Директор"_dos;
    card[11] = "45 01 123456";
    card[14] = "без замечаний"_dos;
    const std::string cardFile = platform::storedPath(folder.path("card.txt"));
    ASSERT_EQ(writeCardPrintout(file, card, cardFile), 0);
    const std::string cardText = platform::toUtf8(folder.read("card.txt"));
    EXPECT_THAT(cardText, HasSubstr("Организация:       ООО Ромашка"));
    EXPECT_THAT(cardText, HasSubstr("Паспорт:           45 01 123456"));
    EXPECT_THAT(cardText, HasSubstr("Примечание:        без замечаний"));
    EXPECT_THAT(cardText, HasSubstr("Отпечаток:\r\n   " + fingerprint));
}

// Takes the card through the real printing path into a PDF, where the test above compares the
// plain text of the printout.
TEST_F(Printing, PrintsTheCardOnASheet)
{
    installForm("cardcert");
    const std::string file = certificate();
    contracts::CardTexts card;
    card[0] = "ООО \"Ромашка\" & сыновья"_dos;
    card[1] = "141400, Московская обл., г. Химки,"_dos;
    card[2] = "ул. Ленинградская, д. 1"_dos;
    card[4] = "+7 495 123-45-67";
    card[6] = "ivanov@example.ru";
    card[8] = "Иванов Иван Петрович"_dos;
    card[9] = "Директор"_dos;
    card[11] = "45 01 123456";
    card[12] = "ОВД района Химки"_dos;
    card[13] = "01.02.2003";
    const std::string pdf = folder.path("card.pdf");
    {
        // The capture lives only in this block, so it has ended before the PDF is read below.
        const printing::PdfCapture capture(pdf);
        ASSERT_EQ(entry(contracts::kPrintCertificateCard)(file, card), 0);
    }
    EXPECT_THAT(boxes.errors, IsEmpty());
    const auto pages = test::pdfTexts(pdf);
    // A card with this many filled fields still has to fit on a single sheet.
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_THAT(pages[0], HasSubstr("Иванов Иван Петрович"));
    EXPECT_THAT(pages[0], HasSubstr(platform::certs::Certificate::readFile(file)->fingerprint()));
    EXPECT_EQ(test::pdfTitle(pdf), "Карточка регистрации открытого ключа");

    // The sheet as it leaves the printer, for the eye.
    const std::string picture = folder.path("card");
    // With -singlefile the tool adds no page number, so the picture is card.png, the name that is
    // opened next.
    ASSERT_TRUE(platform::runProcess({"pdftoppm", {"-r", "90", "-png", "-singlefile", pdf, picture}}));
    const QImage sheet(QString::fromStdString(picture + ".png"));
    ASSERT_FALSE(sheet.isNull());
    EXPECT_GT(sheet.height(), sheet.width()) << "an upright sheet";
    // The picture is kept only when the variable names a folder. An ordinary run leaves nothing
    // behind.
    if (const QString shots = qEnvironmentVariable("DESK_SCREENSHOTS"); !shots.isEmpty()) {
        EXPECT_TRUE(sheet.save(QDir(shots).filePath("sealalpha-printed-card.png")));
    }
}

TEST_F(Printing, NeedsItsForm)
{
    // No form was installed, so the call has to stop with this code and one message, and leave no
    // printout in the user's folder.
    EXPECT_EQ(entry(contracts::kPrintCert)(certificate()), 1016);
    EXPECT_THAT(boxes.errors, ElementsAre("Не найдена форма печати !"));
    EXPECT_FALSE(folder.exists(kUser + "mespcert.txt"));
}

}  // namespace
}  // namespace sealalpha
