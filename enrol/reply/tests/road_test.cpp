#include "account/queue_row.h"
#include "account/user.h"
#include "contracts/crypto_module.h"
#include "contracts/document_type.h"
#include "enrol/reply/tests/answer_fixture.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/keys.h"
#include "platform/certs/trust.h"
#include "platform/os/file_system.h"
#include "tests/support/qt/windows.h"
#include "tests/support/signing/signing_user.h"
#include "view/host.h"
#include <QWidget>

namespace enrolreply {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A registered user takes a new certificate of the bank from an answer that came the whole way: sealed by the bank,
/// received, decoded by the crypto module, and opened from the list.
class Road : public AnswerTest {
protected:
    Road()
    {
        wxf::setMainModule("frontdesk.dll");
        folder.write("certs/cert.pem", ownCertificate);
        folder.write("keys/ca/root.pem", authorityPem());
        core::SimpleRecord& director = *account::getZBR_INIT()->get("KeyMP")->at(0);
        director.add("StatRSA", 8);
        director.add("CertFile", "cert.pem");
        if (!account::saveSettings())
            throw std::runtime_error("no settings");
    }

    /// The name of the decoded file.
    std::string receiveSealed(std::string_view content, int type)
    {
        using namespace platform::certs;
        Trust trust;
        trust.addAuthority(authority.certificate());
        const Keys bankKeys = Keys::load(folder.path("bank") + "/", "vault").value();
        const auto sealed = starter::sealAnswer(content, bankKeys, Certificate::parse(bankCertificate).value(),
                                                Certificate::parse(ownCertificate).value(), trust);
        if (!sealed)
            throw std::runtime_error("not sealed");
        const std::string path = folder.write(kReceive + "sealed.dat", *sealed);
        if (!account::appendTask(path, type, "Новый сертификат"_dos, account::QueueBase::Incoming))
            throw std::runtime_error("not queued");

        std::vector<contracts::KeyRequest> prompts;
        contracts::CryptoTask task =
            test::promptingTask(account::QueueBase::Incoming, {kDirector, WIN2DOS(kPassword)}, prompts);
        contracts::CryptoKeyPass pass{DOS2WIN(kDirector), WIN2DOS(kPassword)};
        sealalpha(contracts::kDecodeFuncExt)(task, pass);
        queue(account::QueueBase::Incoming).getFirst();
        return account::QueueRow(queue(account::QueueBase::Incoming)).dest();
    }

    test::ModalScript script;
};

TEST_F(Road, InstallsTheBanksNewCertificateWithoutAQuestion)
{
    const std::string newBank =
        *platform::readFile(account::remakePath(*authority.enrol(folder.path("bank2") + "/", "Учебный банк", "vault")));
    const std::string dest = receiveSealed(answerOf({{"bank.pem", newBank}, {"cacert.pem", authorityPem()}}), 275);
    ASSERT_FALSE(dest.empty());
    ASSERT_THAT(boxes.errors, IsEmpty());

    script.then([](QWidget& window) {
        EXPECT_EQ(window.windowTitle(), "Новый сертификат банка");
        test::clickButton(window, "Установить сертификат");
        test::clickButton(window, "Выход");
    });
    script.then([](QWidget& chooser) {
        EXPECT_EQ(chooser.windowTitle(), "Выбор ключевого носителя");
        test::typeText("\n");
    });
    auto* open = core::getFunction("enrolreply.dll", contracts::kShowTask);
    ASSERT_NE(open, nullptr);
    open(275, dest, account::getRecievePath(), "Новый сертификат"_dos, true);

    EXPECT_THAT(boxes.questions, IsEmpty());
    EXPECT_THAT(boxes.messages,
                ElementsAre("Сертификат банка установлен.", "Сертификат авторитета установлен на ключевой носитель."));
    EXPECT_THAT(certificatesIn("mespro/bank"), testing::Contains(newBank));
    EXPECT_EQ(savedSettings().record("SetMP").asString("BankCert"), "cert0000.pem");
}

}  // namespace
}  // namespace enrolreply
