#include "contracts/carrier_key_module.h"
#include "crypto/beta/tests/support/carrier_user.h"
#include "platform/certs/certs.h"
#include "platform/os/path_resolver.h"
#include "tests/support/qt/windows.h"

#include <QLineEdit>
#include <QPlainTextEdit>

namespace sealbeta {
namespace {

namespace certs = platform::certs;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kKeystrokes = 17;

void typeKeystrokes(test::ModalScript& script, bool screenshot = false)
{
    for (int index = 0; index < kKeystrokes; ++index) {
        script.then([index, screenshot](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Инициализация генератора случ. чисел");
            if (screenshot && index == 0)
                test::saveScreenshot(dialog, "beta-keystrokes");
            test::typeText(QString(QChar('a' + index)));
        });
    }
}

class Keys : public testing::Test, protected CarrierUser {
protected:
    [[nodiscard]] std::string keyFile(std::string_view carrier) const
    {
        return std::string(carrier) + "DB\\CRYPT\\ckd.key";
    }
};

TEST_F(Keys, MakesACarrierAndAKeyUnderAPasswordFromTheSystemsRandomness)
{
    const std::string carrier = platform::storedPath(pki.folder().path("новый ключ")) + "/";
    test::ModalScript script;
    typeKeystrokes(script, true);
    EXPECT_EQ(entry(contracts::carrier::kMakeKeyPsw)(true, carrier, "пароль"_dos), 0);
    EXPECT_TRUE(certs::Keys::loadFile(keyFile(carrier), "пароль"_dos));
    EXPECT_EQ(certs::Keys::loadFile(keyFile(carrier), "другой"_dos).code(), certs::Code::KeyUnreadable);

    // A carrier that is there already is replaced only on the user's word.
    const std::string made = pki.folder().read("новый ключ/DB/CRYPT/ckd.key");
    typeKeystrokes(script);
    boxes.answers = {0};
    EXPECT_EQ(entry(contracts::carrier::kMakeKeyPsw)(true, carrier, "пароль"_dos), 13);
    EXPECT_THAT(boxes.questions, ElementsAre(HasSubstr("уже имееются файлы ключевого носителя, удалить их ?")));
    EXPECT_EQ(pki.folder().read("новый ключ/DB/CRYPT/ckd.key"), made);

    typeKeystrokes(script);
    boxes.answers = {1};
    EXPECT_EQ(entry(contracts::carrier::kMakeKey)(true, carrier), 0);
    EXPECT_NE(pki.folder().read("новый ключ/DB/CRYPT/ckd.key"), made);
    EXPECT_FALSE(certs::listKeys(carrier).value().front().protectedByPassword);
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(Keys, ProtectsAKeyMadeWithoutAPassword)
{
    const std::string carrier = pki.folder().path("plain/");
    ASSERT_EQ(certs::createCarrier(carrier, false), certs::Code::Ok);
    EXPECT_EQ(entry(contracts::carrier::kMakeKey)(false, carrier), 0) << "an existing carrier needs no keystrokes";
    EXPECT_EQ(entry(contracts::carrier::kChangeKeyPsw)(carrier, keyFile(carrier), "пароль"_dos), 0);
    EXPECT_EQ(certs::Keys::loadFile(keyFile(carrier), "другой"_dos).code(), certs::Code::KeyUnreadable);
    EXPECT_TRUE(certs::Keys::loadFile(keyFile(carrier), "пароль"_dos));
}

TEST_F(Keys, ClosingTheKeystrokeDialogEndsKeyGeneration)
{
    const std::string carrier = pki.folder().path("cancelled/");
    test::ModalScript script;
    script.then([](QWidget&) { test::pressKey(Qt::Key_Escape); });
    script.then([](QWidget& window) {
        EXPECT_EQ(window.findChild<QLineEdit*>()->text(), "179");
        EXPECT_EQ(window.findChild<QPlainTextEdit*>()->toPlainText(), "Инициализация случайных чисел");
        test::clickButton(window, "ОК");
    });
    EXPECT_EQ(entry(contracts::carrier::kMakeKey)(true, carrier), 179);
    EXPECT_EQ(certs::checkCarrier(carrier), certs::Code::NoCarrier);
}

}  // namespace
}  // namespace sealbeta
