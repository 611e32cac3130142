#include "account/user.h"
#include "contracts/queue_services.h"
#include "crypto/alpha/tests/support/module_user.h"
#include "crypto/beta/tests/support/carrier_user.h"
#include "crypto/delta/tests/support/certificate_user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/certs.h"
#include "tests/support/qt/windows.h"

#include <QPushButton>
#include <filesystem>
#include <type_traits>

namespace {

using account::QueueBase;
using account::QueueStatus;
using testing::IsEmpty;
using testing::UnorderedElementsAre;

constexpr int kAcceptanceType = 40;

/// What every certificate module does with a document that two signers share: the first signature alone leaves it
/// for the second, the second sends it, and the bank reads the document with both signatures over it.
template <class User>
void signTwiceThenEncrypt(int type, std::string_view signedPrefix, bool withGuid)
{
    User user;
    user.addType({{"TYPE", std::to_string(kAcceptanceType)}, {"STAT", "12"}, {"ACPT", "1"}});
    const std::string name = user.queueDocument(type, "[PAYMENT]\nSUM = 100\nbegin 644 accept\n#0V%C\n`\nend\n");
    const std::string source = user.folder.read(User::kSend + name);

    user.signAs(User::kDirector);
    EXPECT_EQ(user.row().status(), QueueStatus::NeedsSecondSignature);
    EXPECT_EQ(user.row().dest(), "_" + name);
    EXPECT_EQ(user.row().sendNumber(), 1);
    EXPECT_EQ(user.row().destLength(), 0);
    EXPECT_TRUE(platform::certs::isSignedMessage(user.sentFile()));

    user.signAs(User::kAccountant);
    EXPECT_EQ(user.row().status(), QueueStatus::Ready);
    EXPECT_EQ(user.row().destLength(), std::ssize(user.sentFile()));
    EXPECT_EQ(user.row().guid().empty(), !withGuid);
    const auto read = static_cast<const test::CertificateModuleUser&>(user).atBank(user.sentFile(),
                                                                                   {&user.director, &user.accountant});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->content, std::string(signedPrefix) + source);
    EXPECT_THAT(read->validSigners(),
                UnorderedElementsAre(platform::toUtf8(user.director.certificate().subjectLine()),
                                     platform::toUtf8(user.accountant.certificate().subjectLine())));
    EXPECT_THAT(user.boxes.errors, IsEmpty());
}

TEST(CertificateModules, SignTwiceAndEncryptForTheBankAtTheLastSignature)
{
    for (const int type : {test::UserFolder::kPaymentType, kAcceptanceType}) {
        SCOPED_TRACE(type);
        // sealalpha takes the accepted part out of an acceptance document, which its own tests show.
        if (type != kAcceptanceType) {
            SCOPED_TRACE("sealalpha");
            signTwiceThenEncrypt<sealalpha::SignatureUser>(type, "SendNumber=1\r\n", true);
        }
        {
            SCOPED_TRACE("sealbeta");
            signTwiceThenEncrypt<sealbeta::CarrierUser>(type, "SendNumber=1\r\n", false);
        }
        {
            SCOPED_TRACE("sealdelta");
            signTwiceThenEncrypt<sealdelta::CertificateUser>(type, "", false);
        }
    }
}

/// A signer touches only rows that await one of its roles: STAT 4 waits for the accountant alone, and STAT 14 and 16
/// are never signed.
template <class User>
void signOnlyWhatAwaitsTheSigner()
{
    User user;
    for (const int status : {4, 14, 16}) {
        user.queueOrder();
        user.setStatus(QueueStatus{status});
    }
    user.signAs(User::kDirector);
    EXPECT_THAT(User::columnOf("STAT"), testing::ElementsAre("4", "14", "16"));
    EXPECT_THAT(User::columnOf("DEST"), testing::ElementsAre("", "", ""));

    user.signAs(User::kAccountant);
    EXPECT_THAT(User::columnOf("STAT"), testing::ElementsAre("0", "14", "16"));
    EXPECT_THAT(User::columnOf("DEST"), testing::ElementsAre(testing::StartsWith("_"), "", ""));
    EXPECT_THAT(user.boxes.errors, IsEmpty());
}

TEST(CertificateModules, SignOnlyWhatAwaitsTheSigner)
{
    {
        SCOPED_TRACE("sealalpha");
        signOnlyWhatAwaitsTheSigner<sealalpha::SignatureUser>();
    }
    {
        SCOPED_TRACE("sealbeta");
        signOnlyWhatAwaitsTheSigner<sealbeta::CarrierUser>();
    }
    {
        SCOPED_TRACE("sealdelta");
        signOnlyWhatAwaitsTheSigner<sealdelta::CertificateUser>();
    }
}

/// A switch with one key leaves the second signature without one: the director's run says so, and says, when it is
/// asked again, that the order carries the director's signature already.
template <class User>
void tellWhatNoKeyAtHandSigns(std::string_view keySection)
{
    User user;
    for (core::SimpleRecord& signature : *account::getZBR_INIT()->get(keySection)) {
        if (signature.asString("IdentRSA") == User::kAccountant)
            signature.add("StatRSA", "0");
    }
    user.queueOrder();
    user.row().setComment("Аренда за май"_dos);
    ASSERT_TRUE(user.row().table().updateRecord());

    user.signAs(User::kDirector);
    EXPECT_EQ(user.row().status(), QueueStatus::NeedsSecondSignature);
    EXPECT_THAT(
        user.boxes.messages,
        testing::ElementsAre(
            "Ни один ключ в списке ключей не ставит 2-ю подпись: документ 'Аренда за май' останется в подготовке"));

    user.boxes.clear();
    const std::string state = user.state();
    user.signAs(User::kDirector);
    EXPECT_EQ(user.state(), state);
    EXPECT_THAT(user.boxes.messages,
                testing::ElementsAre("Документ 'Аренда за май' уже подписан подписью Директор\n"
                                     "Ни один ключ в списке ключей не ставит 2-ю подпись: документ 'Аренда за май' "
                                     "останется в подготовке"));
    EXPECT_THAT(user.boxes.errors, IsEmpty());
}

TEST(CertificateModules, TellWhatNoKeyAtHandSigns)
{
    {
        SCOPED_TRACE("sealalpha");
        tellWhatNoKeyAtHandSigns<sealalpha::SignatureUser>("KeyMP");
    }
    {
        SCOPED_TRACE("sealbeta");
        tellWhatNoKeyAtHandSigns<sealbeta::CarrierUser>("KeyMP");
    }
    {
        SCOPED_TRACE("sealdelta");
        tellWhatNoKeyAtHandSigns<sealdelta::CertificateUser>("KeyCPR");
    }
}

template <class User>
constexpr bool kHasErrorWindow = std::is_same_v<User, sealbeta::CarrierUser>;

/// sealbeta tells its library's failures in a window of its own, which this closes.
void closeErrorWindow(QWidget& window)
{
    EXPECT_EQ(window.windowTitle(), "Ошибка библиотеки MessagePro");
    test::clickButton(window, "ОК");
}

/// Where each module finds the bank's certificate for the second signer, taken away or put back.
void setBankCertificate(sealalpha::SignatureUser& user, bool present)
{
    user.setSetting("SetMP", "BankCert", present ? "bank.pem" : "missing.pem");
}

void setBankCertificate(sealbeta::CarrierUser& user, bool present)
{
    const std::string file = user.accountant.carrier + "cert/bank.pem";
    if (present)
        std::filesystem::rename(file + ".away", file);
    else
        std::filesystem::rename(file, file + ".away");
}

void setBankCertificate(sealdelta::CertificateUser& user, bool present)
{
    user.setSetting("SetCPR", "CertBank",
                    present ? sealdelta::CertificateUser::kBankSubject : "/C=RU/CN=Учебный банк2"_dos);
}

/// The bank's certificate gone when the second signer completes a document: the row and its file stay as the first
/// signature left them, the host's coding of a single file tells that nothing was done, and once the certificate is
/// back the document carries exactly the two signatures.
template <class User>
void keepTheFirstSignatureWithoutTheBank(std::string_view signedPrefix)
{
    User user;
    const std::string name = user.queueOrder();
    const std::string source = user.folder.read(User::kSend + name);
    user.signAs(User::kDirector);
    const std::string signedOnce = user.state();

    setBankCertificate(user, false);
    if constexpr (kHasErrorWindow<User>) {
        test::ModalScript script;
        script.then(closeErrorWindow);
        user.signAs(User::kAccountant);
    } else {
        user.signAs(User::kAccountant);
    }
    EXPECT_EQ(user.state(), signedOnce);

    auto* codeFile = core::getFunction(contracts::kQueueLibrary, contracts::kMakeSingleCode);
    ASSERT_TRUE(codeFile && core::getFunction(contracts::kQueueLibrary, contracts::kLoadCryptoDll)());
    user.folder.write(User::kSend + "session.key", "ключ сеанса"_dos);
    std::string coded = "untouched";
    EXPECT_EQ(codeFile(User::kAccountant, user.accountant.password, "session.key", coded),
              contracts::CodingResult::NotDone);
    // In place of a name, the module's reason, for the session to tell.
    EXPECT_NE(coded, "untouched");
    EXPECT_FALSE(coded.empty() || user.folder.exists(User::kSend + coded)) << coded;
    EXPECT_FALSE(user.folder.exists(User::kSend + "_session.key")) << "nothing to send in clear";

    setBankCertificate(user, true);
    user.boxes.clear();
    user.signAs(User::kAccountant);
    EXPECT_EQ(User::row().status(), QueueStatus::Ready);
    const test::CertificateModuleUser& base = user;
    const auto read = base.atBank(user.sentFile(), {&user.director, &user.accountant});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->content, std::string(signedPrefix) + source);
    EXPECT_EQ(read->signers.size(), 2U);
    EXPECT_THAT(read->validSigners(),
                UnorderedElementsAre(platform::toUtf8(user.director.certificate().subjectLine()),
                                     platform::toUtf8(user.accountant.certificate().subjectLine())));

    ASSERT_EQ(codeFile(User::kAccountant, user.accountant.password, "session.key", coded),
              contracts::CodingResult::Done);
    const auto key = base.atBank(user.folder.read(User::kSend + coded), {&user.accountant});
    ASSERT_TRUE(key);
    EXPECT_EQ(key->content, std::string(signedPrefix) + "ключ сеанса"_dos);
    EXPECT_THAT(key->validSigners(),
                testing::ElementsAre(platform::toUtf8(user.accountant.certificate().subjectLine())));
    EXPECT_THAT(user.boxes.errors, IsEmpty());
}

TEST(CertificateModules, KeepTheFirstSignatureWhenTheBanksCertificateIsMissingAtTheSecond)
{
    {
        SCOPED_TRACE("sealalpha");
        keepTheFirstSignatureWithoutTheBank<sealalpha::SignatureUser>("SendNumber=1\r\n");
    }
    {
        SCOPED_TRACE("sealbeta");
        keepTheFirstSignatureWithoutTheBank<sealbeta::CarrierUser>("SendNumber=1\r\n");
    }
    {
        SCOPED_TRACE("sealdelta");
        keepTheFirstSignatureWithoutTheBank<sealdelta::CertificateUser>("");
    }
}

/// How a module takes a received file in an interactive run whose question is answered No.
enum class Outcome {
    Decoded,  ///< without a word
    Asked,    ///< left undecoded on the user's No
    Failed,   ///< an error, and nothing decoded
};

constexpr std::string_view kStatement = "Выписка по счёту\r\n";

/// The bank's statement with its content altered after the bank signed it.
std::string alteredAnswer(const test::CertificateModuleUser& user, const test::Party& recipient)
{
    namespace certs = platform::certs;
    std::string signedBytes = certs::sign(std::string(kStatement), user.bank.keys(), user.bank.certificate()).value();
    signedBytes.at(signedBytes.find("Выписка")) ^= 1;
    certs::Recipients recipients;
    EXPECT_EQ(recipients.add(recipient.certificate(), certs::Trust::ofCarrier(recipient.carrier).value()),
              certs::Code::Ok);
    return recipients.encrypt(signedBytes).value();
}

/// Runs the interactive decoding entry as the director, answering No. True when the module reported a failure.
template <class User>
bool decodeAnsweringNo(User& user, Outcome expected)
{
    user.boxes.clear();
    user.boxes.answers = {0};
    bool failed = false;
    if constexpr (kHasErrorWindow<User>) {
        test::ModalScript script;
        if (expected == Outcome::Failed)
            script.then([&](QWidget& window) {
                failed = true;
                closeErrorWindow(window);
            });
        user.decode();
    } else if constexpr (std::is_same_v<User, sealalpha::SignatureUser>) {
        user.decodeAs(User::kDirector, false);
    } else {
        user.decode();
    }
    return failed || !user.boxes.errors.empty();
}

/// Every module takes without asking only what the bank's own certificate signed, whoever else signed beside it.
/// Anything else is asked about or fails, and leaves no decoded file behind.
template <class User>
void readAnswers(std::size_t column)
{
    User user;
    const test::Party other = user.pki.enrol("other", "Посторонний");
    // Under the bank's authority, with the bank's name and serial number: only the certificate itself differs.
    const test::Party impostor = user.pki.enrol(
        "impostor", "Учебный банк", {.serialNumber = user.bank.certificate().record().serialNumber.bytes()});
    const auto sealed = [&](const std::vector<const test::Party*>& signers) {
        return test::signedAndSealed(kStatement, signers, user.director);
    };
    const struct {
        const char* name;
        std::string file;
        std::array<Outcome, 3> outcome;  // sealalpha, sealbeta, sealdelta
        bool revoked = false;
    } cases[] = {
        {"bank.txt", sealed({&user.bank}), {Outcome::Decoded, Outcome::Decoded, Outcome::Decoded}},
        {"first.txt", sealed({&user.bank, &other}), {Outcome::Decoded, Outcome::Decoded, Outcome::Decoded}},
        {"last.txt", sealed({&other, &user.bank}), {Outcome::Decoded, Outcome::Decoded, Outcome::Decoded}},
        {"fake.txt", sealed({&impostor}), {Outcome::Failed, Outcome::Failed, Outcome::Failed}},
        {"altered.txt", alteredAnswer(user, user.director), {Outcome::Failed, Outcome::Failed, Outcome::Failed}},
        {"unsigned.txt", sealed({}), {Outcome::Asked, Outcome::Asked, Outcome::Asked}},
        {"revoked.txt", sealed({&user.bank}), {Outcome::Failed, Outcome::Failed, Outcome::Asked}, true},
    };
    for (const auto& [name, file, outcomes, revoked] : cases) {
        SCOPED_TRACE(name);
        const Outcome expected = outcomes[column];
        if (revoked)
            user.pki.revoke(user.director, {user.bank.certificate()});
        user.receive(name, file);
        if constexpr (std::is_same_v<User, sealalpha::SignatureUser>) {
            // Only sealalpha has a silent run; it takes what needs no question and leaves the rest for later.
            user.boxes.clear();
            user.decodeAs(User::kDirector, true);
            EXPECT_THAT(user.boxes.errors, IsEmpty());
            EXPECT_THAT(user.boxes.questions, IsEmpty());
            EXPECT_EQ(user.folder.exists(User::kReceive + "_" + name), expected == Outcome::Decoded);
            if (expected == Outcome::Decoded)
                continue;
        }
        const bool failed = decodeAnsweringNo(user, expected);
        EXPECT_EQ(user.boxes.questions.size(), expected == Outcome::Asked ? 1U : 0U);
        EXPECT_EQ(failed, expected == Outcome::Failed);
        ASSERT_TRUE(user.queue(QueueBase::Incoming).getLast());
        if (expected == Outcome::Decoded) {
            EXPECT_EQ(user.folder.read(User::kReceive + "_" + name), kStatement);
        } else {
            EXPECT_FALSE(user.folder.exists(User::kReceive + "_" + name)) << "no plain text stays";
            EXPECT_EQ(account::QueueRow(user.queue(QueueBase::Incoming)).dest(), "");
            // Off the queue, so that the next run does not meet it again.
            ASSERT_TRUE(user.queue(QueueBase::Incoming).deleteRecord());
        }
    }
}

TEST(CertificateModules, DecodeSilentlyOnlyWhatTheBankItselfSigned)
{
    {
        SCOPED_TRACE("sealalpha");
        readAnswers<sealalpha::SignatureUser>(0);
    }
    {
        SCOPED_TRACE("sealbeta");
        readAnswers<sealbeta::CarrierUser>(1);
    }
    {
        SCOPED_TRACE("sealdelta");
        readAnswers<sealdelta::CertificateUser>(2);
    }
}

}  // namespace
