// A session whose login the crypto module cannot sign: the user is told the module's own reason, not only the
// session's.

#include "kernel/data/taskfile/simple_task.h"
#include "platform/certs/certs.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "starter/practiceca/practice_authority.h"
#include "tests/road/office.h"

#include <ctime>
#include <filesystem>

namespace road {
namespace {

using testing::HasSubstr;
namespace certs = platform::certs;

/// With each module of the certificate library.
class RefusedSession : public testing::WithParamInterface<const char*>, public Office {
protected:
    RefusedSession() : Office(GetParam()) {}
};

TEST_P(RefusedSession, SaysWhyTheCryptoModuleCouldNotSignTheLogin)
{
    // The client's copies of the bank's certificate are replaced by one that the authority issued for the bank's own
    // key, and that ended yesterday.
    const std::filesystem::path installation = practice.path();
    // The certificate library takes paths as the program stores them; the bank's settings name its carrier.
    const std::string bankCarrier =
        platform::storedPath(installation / "BANK") + "\\" +
        core::SimpleTask::fromText(platform::readFile(platform::storedPath(installation / "BANK" / "bank.ini")).value())
            .record("Bank")
            .asString("SecretKeys");
    const auto bankKeys = certs::Keys::load(bankCarrier, "");
    const auto bankCertificate = certs::Certificate::readFile(bankCarrier + "cert.pem");
    auto authority = starter::PracticeAuthority::open(platform::storedPath(installation / "BANK" / "CA") + "\\", "");
    ASSERT_TRUE(bankKeys) << certs::number(bankKeys.code());
    ASSERT_TRUE(bankCertificate) << certs::number(bankCertificate.code());
    ASSERT_TRUE(authority) << certs::number(authority.code());
    const auto request = certs::makeRequest(*bankKeys, bankCertificate->record().subject);
    ASSERT_TRUE(request);
    const std::time_t now = std::time(nullptr);
    const auto expired = authority->issue(*request, {.notBefore = now - 400 * 86400, .notAfter = now - 86400});
    ASSERT_TRUE(expired);
    int spoiled = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(installation))
        if (entry.path().filename() == "bank.pem" &&
            !entry.path().string().starts_with((installation / "BANK").string())) {
            practice.write(entry.path().lexically_relative(installation).string(), expired->pem());
            ++spoiled;
        }
    ASSERT_GT(spoiled, 0);

    firstDay([&] {
        goTo(kSession);
        std::string said;
        dialogs.then(presentKey(keyHolder))
            .then([](QWidget& session) {
                ASSERT_TRUE(
                    test::waitUntil([&] { return !session.isVisible() || test::findButton(session, "Выход"); }));
                if (session.isVisible())
                    test::clickButton(session, "Выход");
            })
            .then([&](QWidget& box) {
                said = test::labelsOf(box).toStdString();
                test::saveScreenshot(box, QString("road-login-not-signed-") + GetParam());
                test::pressKey(Qt::Key_Return);
            });
        click("Сеанс");
        EXPECT_THAT(said, HasSubstr("Сеанс связи не выполнен:"));
        EXPECT_THAT(said, HasSubstr("sign session key failed error [1]"));
        EXPECT_THAT(said, HasSubstr("Ошибка библиотеки MessagePro [209]"));
        EXPECT_THAT(said, HasSubstr("при операции Чтение сертификата Банка"));
        leave();
    });
}

INSTANTIATE_TEST_SUITE_P(Crypto, RefusedSession, testing::Values("alpha", "beta"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace road
