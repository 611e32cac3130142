/*
 * Tests what pressing the install button does with a bank's answer that carries certificates. The
 * path is: text is built from entries, received as a file, wrapped in a CertificateAnswer with its
 * origin, loaded, then handed to installUserCertificate or installBankCertificate. Both open modal
 * dialogs and message boxes, so a test queues its dialog steps in `script` and its box replies in
 * `boxes.answers` before it makes the call. Results are read from the settings in memory, the
 * saved settings and the certificate folders. Tests of refusals often take a snapshot of the
 * installation beforehand and expect an equal one afterwards.
 */
#include "account/queue_row.h"
#include "account/user.h"
#include "enrol/reply/answer_trust.h"
#include "enrol/reply/bank_origin.h"
#include "enrol/reply/certificate_answer.h"
#include "enrol/reply/installing.h"
#include "enrol/reply/tests/answer_fixture.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/authority.h"
#include "platform/certs/carrier.h"
#include "platform/certs/certificate.h"
#include "platform/certs/keys.h"
#include "platform/certs/tests/support/token_reader.h"
#include "platform/certs/trust.h"
#include "platform/os/file_system.h"
#include "tests/support/qt/windows.h"
#include "tests/support/signing/signing_user.h"

#include <QLineEdit>

#include <filesystem>

namespace enrolreply {
namespace {

using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

/// While it lives, the carriers are found in the folders given, and the process works in the folder "elsewhere",
/// where none is; then both are as they were.
class StartedElsewhere {
public:
    // The old working folder is read in the initializer list, before the body leaves it. The new
    // folder must be created first, because current_path() throws for a folder that does not
    // exist.
    StartedElsewhere(const test::TempFolder& folder, const platform::certs::CarrierFolders& carriers)
        : previous_(std::filesystem::current_path())
    {
        platform::certs::setCarrierFolders(carriers);
        std::filesystem::create_directories(folder.path("elsewhere"));
        std::filesystem::current_path(folder.path("elsewhere"));
    }
    // The carriers go back to empty CarrierFolders, not to a remembered value, so these objects
    // must not be nested: the inner one's end would also clear the outer one's carriers.
    ~StartedElsewhere()
    {
        std::filesystem::current_path(previous_);
        platform::certs::setCarrierFolders({});
    }
    // A copy would restore the folder and the carriers a second time, perhaps in the middle of
    // another test.
    StartedElsewhere(const StartedElsewhere&) = delete;
    StartedElsewhere& operator=(const StartedElsewhere&) = delete;

private:
    std::filesystem::path previous_;
};

// Fixture for the tests below. GoogleTest builds a new one for each test, so the counter and the
// script start afresh; inside a loop over cases, the test itself has to reset what the previous
// case left.
class Installing : public AnswerTest {
protected:
    /// The answer as it was received and decoded, ready for the button.
    std::unique_ptr<CertificateAnswer> opened(const std::vector<Entry>& entries, int type, WindowMode mode)
    {
        // receive() gives back the file's name, which is needed twice: with the folder in front to
        // open the answer, and bare to find its origin. The origin is set before load().
        const std::string name = receive(answerOf(entries), type);
        auto answer = std::make_unique<CertificateAnswer>(folder.path(kReceive + name), mode);
        answer->setOrigin(originOf(account::getRecievePath(), name, "Ответ банка"_dos));
        answer->load(false);
        return answer;
    }

    /// The answer to the director's request: its letter, the director's certificate and the authority's.
    std::unique_ptr<CertificateAnswer> openedOwnCertificate()
    {
        // The last number of a letter's row is the role in the bank's numbering, not the value
        // that is stored. The 2 here ends as StatRSA "4"; the tests that write 1 end with "8".
        return opened(
            {letter({{"Директор", "own.pem", 2}}), {"own.pem", ownCertificate}, {"cacert.pem", authorityPem()}}, 267,
            WindowMode::UserCertificate);
    }

    /// The user types the key's password into the dialog that asks for it.
    void typePassword()
    {
        // The step is stored now and runs later, when the dialog opens inside the install call.
        // The newline at the end confirms the input.
        script.then([](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Введите пароль");
            test::typeText("сезам\n");
        });
    }

    // Nothing but the confirming newline is typed, so the key that the dialog opens with is
    // accepted. The update of the bank's certificate alone uses this step where the other modes
    // ask for a password.
    void pickDirector()
    {
        script.then([](QWidget&) { test::typeText("\n"); });
    }

    // Reads the settings held in memory. installation() reads the saved ones instead, so checking
    // both tells an update in memory from one that reached the disk.
    [[nodiscard]] static std::string keyRecord(std::string_view key)
    {
        return account::getZBR_INIT()->record("KeyMP").asString(key);
    }

    /// What an answer could have changed.
    struct Installation {
        // The strings come from the saved settings, the lists from the certificate folders. Lists
        // compare element by element, so a certificate added, lost or moved makes two snapshots
        // differ.
        std::string statRsa, certFile, bankCert;
        std::vector<std::string> own, authorities, bank;
        // Being defaulted, the comparison takes in any member added later, and the tests that
        // compare whole snapshots then cover it too.
        bool operator==(const Installation&) const = default;
    };
    [[nodiscard]] Installation installation() const
    {
        // The settings are read once, so the three strings belong to the same state of the file.
        // The folders may be missing: one test takes a snapshot just after removing two of them.
        const core::SimpleTask saved = savedSettings();
        return {saved.record("KeyMP").asString("StatRSA"),
                saved.record("KeyMP").asString("CertFile"),
                saved.record("SetMP").asString("BankCert"),
                certificatesIn("certs"),
                certificatesIn("keys/ca"),
                certificatesIn("mespro/bank")};
    }

    /// Another certificate of the bank from the same authority, as PEM.
    std::string newBankCertificate()
    {
        // The counter is raised before use, so the folders are "bank1", "bank2" and so on. Each
        // call therefore has a carrier of its own and stays clear of the folder "bank", which
        // another test names as the accountant's carrier.
        const std::string carrier = folder.path("bank" + std::to_string(++banks_)) + "/";
        return *platform::readFile(account::remakePath(*authority.enrol(carrier, "Учебный банк", "vault")));
    }

    /// An answer that gives the director's key role 4, and the bank's certificate where the answer carries one.
    [[nodiscard]] std::vector<Entry> entriesFor(WindowMode mode, const std::string& bank) const
    {
        // UserCertificate gives letter, own.pem and cacert.pem; CipherSwitch gives letter,
        // own.pem, bank.pem and cacert.pem; BankCertificate gives bank.pem and cacert.pem. `bank`
        // is ignored for UserCertificate.
        std::vector<Entry> entries;
        if (mode != WindowMode::BankCertificate)
            entries = {letter({{"Директор", "own.pem", 2}}), {"own.pem", ownCertificate}};
        if (mode != WindowMode::UserCertificate)
            entries.push_back({"bank.pem", bank});
        entries.push_back({"cacert.pem", authorityPem()});
        return entries;
    }

    // The message type has to agree with the mode, as the tests receive the file under the one and
    // open it with the other. Whatever is neither of the two modes named here gets 275.
    [[nodiscard]] static int typeOf(WindowMode mode)
    {
        return mode == WindowMode::UserCertificate ? 267 : mode == WindowMode::CipherSwitch ? 269 : 275;
    }

    /// The window's button "Установить сертификат".
    static bool install(CertificateAnswer& answer)
    {
        // CipherSwitch goes the way of the user's certificate, so installUserCertificate has to
        // deal with an answer that brings the bank's certificate as well.
        return answer.mode() == WindowMode::BankCertificate ? installBankCertificate(answer)
                                                            : installUserCertificate(answer);
    }

    // Steps are taken in the order in which they were added, so they must be queued in the order
    // in which the dialogs will open.
    test::ModalScript script;
    int banks_ = 0;
};

TEST_F(Installing, GivesTheSignatureItsCertificateAndRoleAndLetsItSign)
{
    const auto answer = openedOwnCertificate();
    typePassword();
    // Replies are used up in the order of the questions: 0 declines, 1 agrees.
    boxes.answers = {0};  // no reserve copy

    ASSERT_TRUE(installUserCertificate(*answer));
    EXPECT_EQ(keyRecord("StatRSA"), "4");
    EXPECT_EQ(keyRecord("CertFile"), "cert0000.pem");
    EXPECT_EQ(installation().certFile, "cert0000.pem");  // on the disk as well
    EXPECT_THAT(certificatesIn("certs"), ElementsAre(ownCertificate));
    EXPECT_THAT(certificatesIn("keys/ca"), ElementsAre(authorityPem()));
    EXPECT_THAT(boxes.questions,
                ElementsAre("Сертификат успешно установлен.\nВыполнить резервное копирование ключевого носителя ?"));
    EXPECT_THAT(boxes.errors, IsEmpty());

    // Stored values alone do not show that the key is usable, so a payment is queued and a task is
    // run on it with the director's password. The status of its row then shows how far the signing
    // came.
    queueDocument(kPaymentType, "[PAYMENT]\nSUM = 100\n");
    std::vector<contracts::KeyRequest> prompts;
    contracts::CryptoTask task =
        test::promptingTask(account::QueueBase::Outgoing, {kDirector, WIN2DOS(kPassword)}, prompts);
    sealalpha(contracts::kCodeFuncN)(task, true);
    // Moves the table to its first record before the row is read.
    queue().getFirst();
    EXPECT_EQ(account::QueueRow(queue()).status(), account::QueueStatus::NeedsFirstSignature);
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(Installing, PutsTheAuthorityOfAFloppySignatureOnTheFloppyAndNowhereElse)
{
    // The floppy gets a full copy of the carrier, so the director's key can be loaded from it once
    // KeyPath names "a:\". The folder "keys" stays in place.
    std::filesystem::copy(folder.path("keys"), folder.path("floppy"), std::filesystem::copy_options::recursive);
    const StartedElsewhere floppy(folder, {.floppy = folder.path("floppy")});
    account::getZBR_INIT()->get("KeyMP")->get(0)->add("KeyPath", "a:\\");
    const auto answer = openedOwnCertificate();
    typePassword();
    boxes.answers = {0};  // no reserve copy

    ASSERT_TRUE(installUserCertificate(*answer));
    EXPECT_THAT(certificatesIn("floppy/ca"), ElementsAre(authorityPem()));
    // Where drive letters mean nothing, "a:" is an ordinary relative name, and a path used without
    // translation would create it in the working folder. That is why the test works in a folder of
    // its own, where such a stray would be found.
    EXPECT_FALSE(std::filesystem::exists(folder.path("elsewhere/a:"))) << "a folder named as the floppy";
    EXPECT_THAT(boxes.errors, IsEmpty());
}

// "a:" is the floppy of the user's installation also in a process where no crypto module has named the installation
// yet, and started in another folder: the authorities of the floppy that every installation once shared, here a
// stranger's, vouch for nothing there.
TEST_F(Installing, ChecksAnAnswerAgainstTheAuthoritiesOfTheInstallationsOwnFloppy)
{
    const test::Pki stranger;
    // The two floppies hold different authorities under the same file name. The answer's authority
    // is on the installation's own floppy alone, so the result Held can come only from there.
    folder.write("program/FLOPPY/ca/cert0000.pem", stranger.authority().certificate().pem());
    folder.write("FLOPPY/ca/cert0000.pem", authorityPem());
    folder.write("answer/cacert.pem", authorityPem());
    // A new process knows the installation only from the account's setup at its start.
    platform::certs::setInstallationFolder({});
    // Has to follow the clearing above: this call is what makes the installation known again,
    // without any crypto function having run in between.
    account::setDefaultPath(account::remakePath({}));
    // Only the shared floppy is given. The floppy of the installation is left unset and has to be
    // found through the installation folder.
    const StartedElsewhere fresh(folder, {.sharedFloppy = folder.path("program/FLOPPY")});
    EXPECT_EQ(checkAnswerTrust({folder.path("answer/cacert.pem")}, {.carriers = {"a:\\"}}, false, {}), Vouching::Held);
}

TEST_F(Installing, CopiesTheCarrierIntoTheReserveFolderThatTheUserChooses)
{
    const auto answer = openedOwnCertificate();
    typePassword();
    const std::string reserve = folder.path("reserve");
    // The lambda may capture by reference because it runs inside the install call below, while
    // `reserve` is still alive.
    script.then([&](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Выбор директории резервных ключей");
        EXPECT_EQ(dialog.objectName(), "TfSelectDir");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("dirEdit")->text(), QString::fromStdString(folder.path()));
        test::saveScreenshot(dialog, "enrolreply-reserve-folder");
        test::clickButton(dialog, "Каталог на жестком диске");
        dialog.findChild<QLineEdit*>("dirEdit")->setText(QString::fromStdString(reserve));
        test::clickButton(dialog, "Выбор");
    });
    // The folder "reserve" does not exist yet, hence the second question.
    boxes.answers = {1, 1};  // a reserve copy, into a folder made for it

    ASSERT_TRUE(installUserCertificate(*answer));
    EXPECT_THAT(boxes.errors, IsEmpty());
    // Listing the keys proves more than that files were copied: the reserve folder can be read as
    // a carrier and holds one key.
    const auto copied = platform::certs::listKeys(reserve + "/");
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->size(), 1U);
}

TEST_F(Installing, TakesTheNumberedAuthoritiesOnlyUpToTheFirstGap)
{
    // Number 0 is an authority below the bank's, number 2 one of its own.
    const test::Pki zero;
    const test::Pki two;
    // The keys of a foreign authority are loaded to have a request made from them. The bank's
    // authority then certifies them as an authority, which puts this one below it in the chain.
    const auto zeroKeys = platform::certs::Keys::load(zero.authority().carrier, zero.authority().password);
    ASSERT_TRUE(zeroKeys);
    const auto zeroIssued = authority.issue(
        *platform::certs::makeRequest(*zeroKeys, test::subjectNamed("Отделение банка")), {.authority = true});
    ASSERT_TRUE(zeroIssued);
    const std::string zeroPem = zeroIssued->pem();
    // The numbers are tried upwards from 0: cacert0.pem is there, cacert1.pem is not, so
    // cacert2.pem is not reached although the answer carries it.
    const auto answer = opened({letter({{"Директор", "own.pem", 1}}),
                                {"own.pem", ownCertificate},
                                {"cacert.pem", authorityPem()},
                                {"cacert0.pem", zeroPem},
                                {"cacert2.pem", two.authority().certificate().pem()}},
                               267, WindowMode::UserCertificate);
    typePassword();
    boxes.answers = {0};

    ASSERT_TRUE(installUserCertificate(*answer));
    EXPECT_THAT(certificatesIn("keys/ca"), ElementsAre(authorityPem(), zeroPem));
    // The letter above gives role 1, which is stored as 8.
    EXPECT_EQ(keyRecord("StatRSA"), "8");
}

TEST_F(Installing, TakesOnlyAuthoritiesThatTheInstallationTrustsAlready)
{
    // The director's carrier is new and trusts nobody yet; the installation may trust the bank's authority elsewhere.
    test::Pki stranger;
    // The stranger certifies the director's real key. Key and certificate therefore match, and a
    // refusal can only be about the authority.
    const auto keys = platform::certs::Keys::load(keyPath, WIN2DOS(kPassword));
    const auto request = platform::certs::makeRequest(*keys, test::subjectNamed("Иванов Иван Петрович"));
    const auto strangers =
        platform::certs::issueCertificate(*request, stranger.authority().keys(), stranger.authority().certificate());
    ASSERT_TRUE(strangers);
    const std::string strangerPem = stranger.authority().certificate().pem();

    enum class Trusted { BankCertificate, OtherCarrier, Nothing };
    // `trusted` says where the installation already knows the bank's authority from,
    // `fromStranger` who issued the answer's certificates, `decoded` whether the module decoded
    // the answer. The last case is the telling one: the answer is not decoded, but another carrier
    // already trusts its authority, so it installs once the user agrees to go on.
    const struct {
        Trusted trusted;
        bool fromStranger;
        bool decoded;
        bool installs;
    } cases[] = {
        {Trusted::BankCertificate, true, true, false},
        {Trusted::Nothing, true, true, true},     // the first switch, vouched for by the module
        {Trusted::Nothing, false, false, false},  // the user's word is not enough to trust an authority
        {Trusted::OtherCarrier, true, true, false},
        {Trusted::OtherCarrier, false, true, true},
    };
    for (const auto& [trusted, fromStranger, decoded, installs] : cases) {
        SCOPED_TRACE(testing::Message() << int(trusted) << fromStranger << decoded);
        core::TaskINI* settings = account::getZBR_INIT();
        // An earlier case may have installed a certificate, so role and file name are cleared for
        // each case.
        settings->get("KeyMP")->at(0)->add("StatRSA", 0);
        settings->get("KeyMP")->at(0)->add("CertFile", "");
        // The accountant's carrier is the one the bank's authority came with.
        if (trusted == Trusted::OtherCarrier && settings->get("KeyMP")->getCount() == 1) {
            core::SimpleRecord& accountant = settings->get("KeyMP")->add();
            accountant.add("IdentRSA", "Бухгалтер"_dos);
            accountant.add("KeyPath", folder.path("bank") + "/");
        }
        settings->get("SetMP")->at(0)->add("BankCert", trusted == Trusted::BankCertificate ? "bank.pem" : "");
        ASSERT_TRUE(account::saveSettings());
        std::filesystem::remove_all(folder.path("keys/ca"));
        std::filesystem::remove_all(folder.path("certs"));
        // Taken after the reset has been saved and the folders removed, so that it describes the
        // state this very case starts from.
        const Installation before = installation();

        const std::vector<Entry> entries{letter({{"Директор", "own.pem", 1}}),
                                         {"own.pem", fromStranger ? strangers->pem() : ownCertificate},
                                         {"cacert.pem", fromStranger ? strangerPem : authorityPem()}};
        // The steps of opened() are written out because the case decides whether the answer
        // arrives decoded.
        const std::string name = receive(answerOf(entries), 267, decoded);
        CertificateAnswer answer(folder.path(kReceive + name), WindowMode::UserCertificate);
        answer.setOrigin(originOf(account::getRecievePath(), name, "Ответ банка"_dos));
        answer.load(false);
        typePassword();
        boxes.clear();
        // An undecoded answer brings one more question, ahead of the one about the reserve copy.
        // With {1, 0} the first is agreed to and the second declined.
        boxes.answers = decoded ? std::deque<int>{0} : std::deque<int>{1, 0};  // go on unsigned; no reserve copy

        EXPECT_EQ(installUserCertificate(answer), installs);
        if (installs) {
            EXPECT_THAT(certificatesIn("keys/ca"), ElementsAre(fromStranger ? strangerPem : authorityPem()));
            EXPECT_EQ(keyRecord("StatRSA"), "8");
        } else {
            EXPECT_THAT(boxes.errors, ElementsAre("Ошибка при проверке годности сертификата авторитета."));
            EXPECT_EQ(installation(), before);
        }
    }
}

TEST_F(Installing, ChangesNothingForTheCertificateOfAnotherKey)
{
    const std::string otherKeys = folder.path("other") + "/";
    ASSERT_EQ(sealalpha(contracts::kMakeCarrierKey)(true, otherKeys, kPassword).code, 0);
    // Same name and same authority as the proper certificate, but for the key just made in
    // "other". The key is thus the one thing that does not fit.
    const std::string foreign = *platform::readFile(issueFor(otherKeys, "Иванов Иван Петрович"));
    const Installation before = installation();
    const auto answer =
        opened({letter({{"Директор", "own.pem", 1}}), {"own.pem", foreign}, {"cacert.pem", authorityPem()}}, 267,
               WindowMode::UserCertificate);
    typePassword();

    EXPECT_FALSE(installUserCertificate(*answer));
    EXPECT_THAT(boxes.errors, ElementsAre("Сертификат не соответсвует существующему секретному ключу или неверно "
                                          "задан пароль к секретному ключу."));
    EXPECT_EQ(installation(), before);
}

TEST_F(Installing, LeavesItToTheModuleToTellThatTheTokenLeftItsReader)
{
    namespace certs = platform::certs;
    const std::string token = "etoken:\\0001\\";
    const std::string pin = "4711";
    test::TokenReader reader(pin);
    // The token receives the director's carrier before KeyPath points to it, so the key is the one
    // that own.pem was issued for.
    ASSERT_EQ(certs::copyCarrier(keyPath, token), certs::Code::Ok);
    account::getZBR_INIT()->get("KeyMP")->at(0)->add("KeyPath", token);
    ASSERT_TRUE(account::saveSettings());
    const Installation before = installation();
    const auto typePin = [&](bool unplugFirst) {
        // `unplugFirst` is captured by value because it is a parameter of typePin, which has
        // returned by the time the dialog opens. A reference to it would dangle.
        script.then([&, unplugFirst](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Ввод пароля для доступа к eToken");
            if (unplugFirst)
                reader.unplug();
            test::typeText(QString::fromStdString(pin) + "\n");
        });
    };

    enum class Unplugged { AtThePin, BeforeTheCheck };
    for (const Unplugged when : {Unplugged::AtThePin, Unplugged::BeforeTheCheck}) {
        SCOPED_TRACE(when == Unplugged::AtThePin ? "at the PIN" : "before the check");
        boxes.clear();
        const auto answer = openedOwnCertificate();
        script.then([&](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Введите пароль");
            if (when == Unplugged::BeforeTheCheck)
                reader.unplug();
            test::typeText("сезам\n");
        });
        // Just the first round queues a PIN here. The look at the token at the end of that round
        // enters the PIN again, so in the second round it is known until the token is pulled out
        // at the password.
        if (when == Unplugged::AtThePin)
            typePin(true);

        EXPECT_FALSE(installUserCertificate(*answer));
        EXPECT_THAT(boxes.errors, ElementsAre("Ошибка библиотеки MessagePro [213] при операции "
                                              "'Инициализация криптобиблиотеки'.Возможно, испорчен ключевой носитель"));
        // The token must be back in its reader before its folder of authorities can be listed
        // below.
        reader.plugIn();
        EXPECT_EQ(installation(), before);
        typePin(false);  // the token forgot its PIN when it left
        // Authorities on the token are not part of Installation, which looks into "keys/ca", so
        // they are checked separately.
        EXPECT_THAT(certs::certificateFiles(certs::authorityFolder(token)), IsEmpty());
    }
}

TEST_F(Installing, RefusesACertificateThatTheAnswersAuthorityDidNotIssue)
{
    const test::Pki stranger;
    // The certificate is for the right key, and the answer brings the bank's own authority, but
    // the issuer is the stranger. The error therefore concerns the user's certificate, not the
    // authority's.
    const auto keys = platform::certs::Keys::load(keyPath, WIN2DOS(kPassword));
    const auto request = platform::certs::makeRequest(*keys, test::subjectNamed("Иванов Иван Петрович"));
    const auto issued =
        platform::certs::issueCertificate(*request, stranger.authority().keys(), stranger.authority().certificate());
    ASSERT_TRUE(issued);
    const Installation before = installation();
    const auto answer =
        opened({letter({{"Директор", "own.pem", 1}}), {"own.pem", issued->pem()}, {"cacert.pem", authorityPem()}}, 267,
               WindowMode::UserCertificate);
    typePassword();

    EXPECT_FALSE(installUserCertificate(*answer));
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка при проверке годности сертификата пользователя."));
    EXPECT_EQ(installation(), before);
}

TEST_F(Installing, RefusesABankCertificateOfAnotherAuthority)
{
    test::Pki stranger;
    // The stranger's own authority certificate stands in as the bank's; the authority in the
    // answer did not issue it.
    const std::string foreignBank = *platform::readFile(stranger.authority().certificateFile);
    account::getZBR_INIT()->get("KeyMP")->at(0)->add("StatRSA", 8);
    ASSERT_TRUE(account::saveSettings());
    const Installation before = installation();

    // The director's certificate in this answer is good. The unchanged snapshot at the end shows
    // that it is not installed either when the bank's is refused.
    const auto cipherSwitch = opened({letter({{"Директор", "own.pem", 1}}),
                                      {"own.pem", ownCertificate},
                                      {"bank.pem", foreignBank},
                                      {"cacert.pem", authorityPem()}},
                                     269, WindowMode::CipherSwitch);
    typePassword();
    EXPECT_FALSE(installUserCertificate(*cipherSwitch));

    const auto update =
        opened({{"bank.pem", foreignBank}, {"cacert.pem", authorityPem()}}, 275, WindowMode::BankCertificate);
    pickDirector();
    EXPECT_FALSE(installBankCertificate(*update));

    // The boxes are not cleared between the two attempts, so one error from each is expected.
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка при проверке годности сертификата банка.",
                                          "Ошибка при проверке годности сертификата банка."));
    EXPECT_EQ(installation(), before);
}

TEST_F(Installing, RefusesAuthoritiesThatTheCarrierDoesNotTrust)
{
    test::Pki stranger;
    // Gives the carrier an authority that it trusts, so that the stranger's can be measured
    // against it.
    folder.write("keys/ca/root.pem", authorityPem());
    // This bank is really enrolled with the stranger, so the answer is consistent in itself. What
    // remains to refuse it is that the carrier does not know its authority.
    const test::Party strangeBank = stranger.enrol("strangebank", "Чужой банк");
    account::getZBR_INIT()->get("KeyMP")->at(0)->add("StatRSA", 8);
    ASSERT_TRUE(account::saveSettings());
    const Installation before = installation();

    const auto update = opened({{"bank.pem", *platform::readFile(strangeBank.certificateFile)},
                                {"cacert.pem", stranger.authority().certificate().pem()}},
                               275, WindowMode::BankCertificate);
    pickDirector();
    EXPECT_FALSE(installBankCertificate(*update));
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка при проверке годности сертификата авторитета."));
    EXPECT_EQ(installation(), before);
}

TEST_F(Installing, PutsTheAuthorityOnTheCarrierBeforeTheBanksNewCertificate)
{
    const std::string newBank = newBankCertificate();
    account::getZBR_INIT()->get("KeyMP")->at(0)->add("StatRSA", 8);
    ASSERT_TRUE(account::saveSettings());
    folder.write("keys/ca/root.pem", authorityPem());  // the answer's authority is one the carrier trusts already

    const test::Pki other;  // a numbered authority is not the bank's and stays out
    const auto update = opened(
        {{"bank.pem", newBank}, {"cacert.pem", authorityPem()}, {"cacert0.pem", other.authority().certificate().pem()}},
        275, WindowMode::BankCertificate);
    pickDirector();
    ASSERT_TRUE(installBankCertificate(*update));
    // The order of the messages does not show the order of the work. That the authority goes first
    // is shown by PutsNoBankCertificateWhereTheAuthorityCouldNotGo.
    EXPECT_THAT(boxes.messages,
                ElementsAre("Сертификат банка установлен.", "Сертификат авторитета установлен на ключевой носитель."));
    // Still one certificate: the authority, present as root.pem, is not stored twice, and the
    // numbered one is left out.
    EXPECT_THAT(certificatesIn("keys/ca"), ElementsAre(authorityPem()));
    EXPECT_THAT(certificatesIn("mespro/bank"), Contains(newBank));
    EXPECT_EQ(installation().bankCert, "cert0000.pem");
}

TEST_F(Installing, AddsNoWordOfTheAuthorityToTheModulesOwnWhenTheBanksNewCertificateFails)
{
    account::getZBR_INIT()->get("KeyMP")->at(0)->add("StatRSA", 8);
    ASSERT_TRUE(account::saveSettings());
    const auto update =
        opened({{"bank.pem", newBankCertificate()}, {"cacert.pem", authorityPem()}}, 275, WindowMode::BankCertificate);
    pickDirector();
    // A folder in the place of the file makes the write fail whatever the rights of the process.
    // It must come after the settings were saved and the answer opened.
    std::filesystem::remove(folder.path(kUser + "zbr.ini"));
    std::filesystem::create_directory(folder.path(kUser + "zbr.ini"));  // the bank's certificate cannot be recorded

    EXPECT_FALSE(installBankCertificate(*update));
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка записи на диск"));  // the module's, once
    EXPECT_THAT(boxes.messages, IsEmpty());
}

TEST_F(Installing, PutsNoBankCertificateWhereTheAuthorityCouldNotGo)
{
    account::getZBR_INIT()->get("KeyMP")->at(0)->add("StatRSA", 8);
    ASSERT_TRUE(account::saveSettings());
    // With a plain file of that name, the folder for the authorities cannot be created.
    folder.write("keys/ca", "");  // a file where the carrier's authorities belong
    for (const WindowMode mode : {WindowMode::CipherSwitch, WindowMode::BankCertificate}) {
        SCOPED_TRACE(typeOf(mode));
        boxes.clear();
        // The role is 8 at this point, while the CipherSwitch answer would set 4, so a role
        // written too early would show in the comparison below.
        const Installation before = installation();
        const auto answer = opened(entriesFor(mode, newBankCertificate()), typeOf(mode), mode);
        mode == WindowMode::BankCertificate ? pickDirector() : typePassword();

        EXPECT_FALSE(install(*answer));
        EXPECT_THAT(boxes.errors, ElementsAre(StartsWith("Ошибка создания директории для сертификатов\n")));
        EXPECT_THAT(boxes.messages, IsEmpty());
        const Installation after = installation();
        EXPECT_EQ(after.bankCert, before.bankCert);
        EXPECT_EQ(after.bank, before.bank);
        EXPECT_EQ(after.statRsa, before.statRsa);
    }
}

TEST_F(Installing, AsksFirstWhenTheBankDidNotSignTheAnswer)
{
    // Plain is an answer that the module did not decode. Marked is one that it did decode, but
    // whose text ends with a foreign mark.
    enum class Unsigned { Plain, Marked };
    const struct {
        WindowMode mode;
        Unsigned how;
        bool goOn;
    } cases[] = {
        {WindowMode::UserCertificate, Unsigned::Plain, false}, {WindowMode::UserCertificate, Unsigned::Marked, false},
        {WindowMode::UserCertificate, Unsigned::Plain, true},  {WindowMode::CipherSwitch, Unsigned::Plain, false},
        {WindowMode::CipherSwitch, Unsigned::Marked, false},   {WindowMode::CipherSwitch, Unsigned::Marked, true},
        {WindowMode::BankCertificate, Unsigned::Plain, false}, {WindowMode::BankCertificate, Unsigned::Marked, false},
        {WindowMode::BankCertificate, Unsigned::Plain, true},
    };
    for (const auto& [mode, how, goOn] : cases) {
        const int type = typeOf(mode);
        SCOPED_TRACE(testing::Message() << type << (how == Unsigned::Plain ? " plain" : " marked") << goOn);
        core::SimpleRecord& key = *account::getZBR_INIT()->get("KeyMP")->at(0);
        // With 0 as the starting value, the "4" expected further down can only come from this
        // case's install.
        key.add("StatRSA", mode == WindowMode::BankCertificate ? 8 : 0);  // the bank's comes for a registered one
        key.add("CertFile", "");
        ASSERT_TRUE(account::saveSettings());
        const std::string newBank = newBankCertificate();
        const std::string text = answerOf(entriesFor(mode, newBank));
        const std::string name =
            how == Unsigned::Plain ? receive(text, type, false) : receive(text + foreignMark(), type);
        CertificateAnswer answer(folder.path(kReceive + name), mode);
        answer.setOrigin(originOf(account::getRecievePath(), name, "Ответ банка"_dos));
        answer.load(false);
        const Installation before = installation();
        boxes.clear();
        boxes.answers = {goOn ? 1 : 0, 0};  // then no reserve copy
        // Without consent no dialog step is queued, as the install has to stop at the question,
        // before any key or password is asked for.
        if (goOn)
            mode == WindowMode::BankCertificate ? pickDirector() : typePassword();

        EXPECT_EQ(install(answer), goOn);
        // Must be an ASSERT: front() on an empty container is undefined.
        ASSERT_THAT(boxes.questions, testing::Not(IsEmpty()));
        EXPECT_EQ(boxes.questions.front(), "Документ 'Ответ банка' подписан не банком\nПродолжать ?");
        EXPECT_THAT(boxes.errors, IsEmpty());
        if (!goOn) {
            EXPECT_THAT(boxes.questions, testing::SizeIs(1));
            EXPECT_EQ(installation(), before);
            continue;
        }
        // CipherSwitch meets this condition and the next, so both its role and its bank
        // certificate are checked.
        if (mode != WindowMode::BankCertificate) {
            EXPECT_EQ(keyRecord("StatRSA"), "4");
        }
        if (mode != WindowMode::UserCertificate) {
            EXPECT_THAT(certificatesIn("mespro/bank"), Contains(newBank));
            EXPECT_THAT(boxes.messages, Contains("Сертификат банка установлен."));
        }
    }
}

}  // namespace
TEST_F(Installing, ARowOfAnotherTypeDoesNotVouchForAPlainAnswerOfItsName)
{
    // A read receipt carries in DEST the pairing key that the sender chose.
    const auto queueRow = [this](std::string_view name, int type, std::string_view source) {
        const std::string path = folder.write(kReceive + std::string(source), "text");
        ASSERT_TRUE(account::appendTask(path, type, "Ответ банка"_dos, account::QueueBase::Incoming));
        account::QueueRow row(queue(account::QueueBase::Incoming));
        row.setSource(std::string(source));
        row.setDest(std::string(name));
        ASSERT_TRUE(row.table().updateRecord());
    };
    // Two rows share the destination "plain.dat". The receipt, type 801, has another source, which
    // could pass for the file that the answer was decoded from; the answer's own row, type 267,
    // has itself as source. Only the latter may count, so the answer is not taken as decoded.
    queueRow("plain.dat", 801, "receipt.dat");
    queueRow("plain.dat", 267, "plain.dat");
    EXPECT_FALSE(originOf(account::getRecievePath(), "plain.dat", "Ответ банка"_dos).decodedByModule);
}

}  // namespace enrolreply
