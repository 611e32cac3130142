// A session whose login the crypto module cannot sign: the user is told the module's own reason, not only the
// session's.

#include "tests/road/office.h"

#include <filesystem>

namespace road {
namespace {

using testing::HasSubstr;

/// With each module of the certificate library.
class RefusedSession : public testing::WithParamInterface<const char*>, public Office {
protected:
    RefusedSession() : Office(GetParam()) {}
};

TEST_P(RefusedSession, SaysWhyTheCryptoModuleCouldNotSignTheLogin)
{
    // The client's copies of the bank's certificate no longer read as one.
    int spoiled = 0;
    const std::filesystem::path installation = practice.path();
    for (const auto& entry : std::filesystem::recursive_directory_iterator(installation))
        if (entry.path().filename() == "bank.pem" &&
            !entry.path().string().starts_with((installation / "BANK").string())) {
            practice.write(entry.path().lexically_relative(installation).string(), "no certificate");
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
        EXPECT_THAT(said, HasSubstr("Ошибка библиотеки MessagePro ["));
        EXPECT_THAT(said, HasSubstr("при операции Чтение сертификата Банка"));
        leave();
    });
}

INSTANTIATE_TEST_SUITE_P(Crypto, RefusedSession, testing::Values("alpha", "beta"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace road
