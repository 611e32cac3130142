/*
 * Drives the key entries of the module through the windows a user would see, then checks the key
 * files they leave on disk. A ModalScript holds the steps for the coming windows, so a test queues
 * them before it calls the entry that opens those windows. The results are read back through the
 * certs library, and a wrong password is tried beside the right one to show that the protection
 * took effect.
 */
#include "contracts/carrier_key_module.h"
#include "crypto/beta/tests/support/carrier_user.h"
#include "platform/certs/certs.h"
#include "platform/os/path_resolver.h"
#include "tests/support/qt/windows.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <filesystem>

namespace sealbeta {
namespace {

namespace certs = platform::certs;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kKeystrokes = 17;

// Queues one step for each keystroke, typing 'a' for index 0 up to 'q' for index 16. It has to run
// before the entry is called, because the windows open inside that call.
void typeKeystrokes(test::ModalScript& script, bool screenshot = false)
{
    for (int index = 0; index < kKeystrokes; ++index) {
        // Captured by value: the step runs after this loop and function have ended.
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
        // Adds no separator of its own, so the carrier path must end in one.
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

    // A carrier that is there already is replaced only on the user's word, never by Enter, and the question names
    // the key that would go.
    const std::string made = pki.folder().read("новый ключ/DB/CRYPT/ckd.key");
    // Read before the second attempt, since the question must name the key now on the carrier.
    const std::string keyName = certs::listKeys(carrier).value().front().name;
    // The keystrokes are queued ahead of the question because the module collects them first and
    // asks about the existing files afterwards.
    typeKeystrokes(script);
    script.then([&](QWidget& box) {
        const std::string labels = test::labelsOf(box).toStdString();
        EXPECT_THAT(labels, HasSubstr("уже имееются файлы ключевого носителя, удалить их"));
        EXPECT_THAT(labels, HasSubstr("Ключ " + keyName));
        test::pressKey(Qt::Key_Return);
    });
    // Enter takes the default answer, a refusal: the entry returns 13 and the key file keeps its
    // bytes.
    EXPECT_EQ(entry(contracts::carrier::kMakeKeyPsw)(true, carrier, "пароль"_dos), 13);
    EXPECT_EQ(pki.folder().read("новый ключ/DB/CRYPT/ckd.key"), made);

    typeKeystrokes(script);
    script.answer("удалить их", "Да");
    // The entry without a password argument replaces the protected key by an unprotected one,
    // which listKeys reports below.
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
    // Loading with the right password would not by itself show that the key is now protected, so a
    // wrong one must fail too.
    EXPECT_EQ(certs::Keys::loadFile(keyFile(carrier), "другой"_dos).code(), certs::Code::KeyUnreadable);
    EXPECT_TRUE(certs::Keys::loadFile(keyFile(carrier), "пароль"_dos));
}

/// Reads and closes the module's error window.
void expectLibraryError(test::ModalScript& script, std::string_view code, std::string_view step)
{
    // The step keeps its own QString copies, because the string views may no longer be valid when
    // the window opens.
    script.then([code = QString::fromUtf8(code), step = QString::fromUtf8(step)](QWidget& window) {
        EXPECT_EQ(window.findChild<QLineEdit*>()->text(), code);
        EXPECT_EQ(window.findChild<QPlainTextEdit*>()->toPlainText(), step);
        test::clickButton(window, "ОК");
    });
}

TEST_F(Keys, ANewKeyOnAnExistingCarrierNeverReplacesTheKeyThere)
{
    const std::string key = pki.folder().read("director/DB/CRYPT/ckd.key");
    // The calls are wrapped in functions so that each runs inside the loop, after the step that
    // closes its error window has been queued.
    const struct {
        const char* entry;
        std::function<int()> make;
    } cases[] = {
        {"_MAKEKEY", [&] { return entry(contracts::carrier::kMakeKey)(false, director.carrier); }},
        {"_MAKEKEY_PSW", [&] { return entry(contracts::carrier::kMakeKeyPsw)(false, director.carrier, "новый"_dos); }},
    };
    for (const auto& [name, make] : cases) {
        test::ModalScript script;
        expectLibraryError(script, "217", "Генерация секретного ключа");
        EXPECT_EQ(make(), 217) << name;
        EXPECT_EQ(pki.folder().read("director/DB/CRYPT/ckd.key"), key) << name;
    }
    // The old key must also still match its certificate under the old password, beyond having the
    // same bytes.
    EXPECT_EQ(certs::checkKeyCertificate(director.carrier, kPassword, director.certificateFile), certs::Code::Ok);
}

TEST_F(Keys, RelativeCarrierPathsAreTheInstallationsNotTheCurrentFolders)
{
    const test::TempFolder elsewhere;
    // Kept to be restored before the checks: a failed ASSERT_TRUE returns from the test at once,
    // and the changed folder would carry over to later tests.
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(elsewhere.path());

    test::ModalScript script;
    typeKeystrokes(script);
    EXPECT_EQ(entry(contracts::carrier::kMakeKey)(true, "keys\\relative\\"), 0);
    EXPECT_EQ(entry(contracts::carrier::kChangeKeyPsw)("keys\\relative\\", "keys\\relative\\DB\\CRYPT\\ckd.key",
                                                       "пароль"_dos),
              0);
    std::filesystem::current_path(previous);

    // Nothing may appear under the folder that was current; the key belongs under the
    // installation's folder, which the next checks look at.
    EXPECT_FALSE(elsewhere.exists("keys"));
    ASSERT_TRUE(folder.exists("keys/relative/DB/CRYPT/ckd.key"));
    EXPECT_TRUE(certs::Keys::loadFile(folder.path("keys/relative/DB/CRYPT/ckd.key"), "пароль"_dos));
    EXPECT_EQ(certs::Keys::loadFile(folder.path("keys/relative/DB/CRYPT/ckd.key"), "другой"_dos).code(),
              certs::Code::KeyUnreadable);
}

TEST_F(Keys, ClosingTheKeystrokeDialogEndsKeyGeneration)
{
    const std::string carrier = pki.folder().path("cancelled/");
    test::ModalScript script;
    // A single Escape is enough, with no further keystroke steps queued: the next window is
    // already the error with code 179.
    script.then([](QWidget&) { test::pressKey(Qt::Key_Escape); });
    expectLibraryError(script, "179", "Инициализация случайных чисел");
    EXPECT_EQ(entry(contracts::carrier::kMakeKey)(true, carrier), 179);
    // The carrier must not have been created, so a cancelled run leaves nothing that a later one
    // would ask to delete.
    EXPECT_EQ(certs::checkCarrier(carrier), certs::Code::NoCarrier);
}

}  // namespace
}  // namespace sealbeta
