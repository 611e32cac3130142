/*
 * Drives the module's settings dialog as a user would, then compares what the settings hold with
 * what was shown. A test queues one step per expected window with script.then, in the order in
 * which the windows open, and only then calls open(). A click that opens another window returns
 * when that window is done, so later lines of the same step see its outcome. Message boxes do not
 * go through the script: their answers are set in boxes beforehand, and their questions and errors
 * are read from it afterwards.
 */
#include "account/user.h"
#include "account/user_lock.h"
#include "crypto/gamma/tests/support/token_user.h"
#include "crypto/providers/shared/dialogs/tests/support/settings_dialog_fixture.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "tests/support/qt/windows.h"
#include "tests/support/second_process.h"
#include "tests/support/user/settings_lock.h"
#include "view/host.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace sealgamma {
namespace {

using test::clickButton;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class SettingsDialog : public test::SettingsDialogTest<TokenUser> {
protected:
    /// Name and role of each saved signature.
    [[nodiscard]] test::Texts savedSignatures() const
    {
        // The call is qualified because this method hides the base one of the same name. The two
        // fields are joined with a bar, as in "Директор|8".
        return SettingsDialogTest::savedSignatures("KeyCPC", {"IdentRSA", "StatRSA"});
    }
};

TEST_F(SettingsDialog, CreatesANewSignatureWithItsKeys)
{
    // This folder does not exist yet, which is what brings up the question checked below. The
    // steps hold the path by reference, so it must live until open() returns.
    const std::string newKeys = folder.path("Ключи/новые");
    script.then([&](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Кодирование");
        EXPECT_FALSE(test::findButton(dialog, "Сохранить")->isEnabled());
        test::selectSignature(dialog, 1);
        EXPECT_THAT(test::labelsOf(dialog).toStdString(), HasSubstr("Бухгалтер\nТип подписи\nВторая"));
        test::saveScreenshot(dialog, "gamma-settings");
        // The next three steps run inside this click: name and password, then the kind, then the
        // folders. The labels below therefore already describe the new signature.
        clickButton(dialog, "Создать новую подпись");
        EXPECT_THAT(test::labelsOf(dialog).toStdString(),
                    HasSubstr("Кассир Петр Ильич\nТип подписи\nОператора\n" + newKeys + '\n' + newKeys));
        clickButton(dialog, "Сохранить");
    });
    script.then([](QWidget&) { test::typeText("Кассир Петр Ильич\tпароль1\tпароль1\n"); });
    script.then([](QWidget& kinds) {
        clickButton(kinds, "Подпись оператора");
        clickButton(kinds, "Сохранить");
    });
    script.then([&](QWidget& folders) {
        for (const char* name : {"dirEditPub", "dirEditSec"})
            folders.findChild<QLineEdit*>(name)->setText(QString::fromStdString(newKeys));
        test::saveScreenshot(folders, "gamma-key-folders");
        clickButton(folders, "Выбор");
    });
    boxes.answers = {1};
    open();
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(savedSignatures(), ElementsAre("Директор|8", "Бухгалтер|4", "Кассир Петр Ильич|2"));
    const core::SimpleTask settings = saved();
    const core::SimpleRecord made = *settings.section("KeyCPC").at(2);
    // The field was given the full path, but it is stored as seen from the installation's folder,
    // with the slash as typed.
    EXPECT_EQ(made.asString("keyDirPub"), "Ключи/новые"_dos);
    EXPECT_THAT(boxes.questions, ElementsAre("Указанный каталог ключей не существует, создать ?"));
    // Asks the module itself for the key in the stored folder, so the saved ID is compared with
    // the key that was really made and not with a value from the dialog.
    const auto key = entry(contracts::kKeyInfo)(made.asString("keyDirPub"), std::nullopt, "Кассир Петр Ильич"_win, {});
    ASSERT_TRUE(key);
    EXPECT_EQ(made.asString("keyID"), key->keyId);
}

TEST_F(SettingsDialog, ProposesRealKeyFoldersAndStoresAnUnchangedProposalAsTheSystemSpellsIt)
{
    // The installation's key folder is spelt in capitals on disk: the user reads it so, the settings keep "ukt".
    ASSERT_TRUE(platform::createFolders(platform::storedPath(folder.path("UKT"))));
    // The proposed folder is the surname with both initials, so "Кассир Петр Ильич" gives
    // "КассирПИ". Only its parent exists so far, hence the question about creating it.
    const std::string real = folder.path("UKT/КассирПИ");
    script.then([&](QWidget& dialog) {
        clickButton(dialog, "Добавить ранее созданную подпись");
        EXPECT_THAT(test::labelsOf(dialog).toStdString(),
                    HasSubstr("Кассир Петр Ильич\nТип подписи\nВторая\n" + real + '\n' + real));
        clickButton(dialog, "Сохранить");
    });
    script.then([](QWidget&) { test::typeText("Кассир Петр Ильич\n"); });
    script.then([](QWidget& kinds) {
        clickButton(kinds, "2-я подпись");
        clickButton(kinds, "Сохранить");
    });
    script.then([&](QWidget& folders) {
        EXPECT_EQ(test::fieldOf(folders, "dirEditPub").toStdString(), real);
        EXPECT_EQ(test::fieldOf(folders, "dirEditSec").toStdString(), real);
        test::pressKey(Qt::Key_Return);
    });
    boxes.answers = {1};
    open();
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(boxes.questions, ElementsAre("Указанный каталог ключей не существует, создать ?"));
    EXPECT_TRUE(platform::isFolder(platform::storedPath(real)));
    // The wildcards skip the fixture's two records but still fix the count at three. What the user
    // read as "UKT/КассирПИ" is stored as "ukt\КассирПИ".
    EXPECT_THAT(test::recordsOf(saved(), "KeyCPC", {"IdentRSA", "keyDirPub", "keyDirSec"}),
                ElementsAre(testing::_, testing::_, "Кассир Петр Ильич|ukt\\КассирПИ|ukt\\КассирПИ"));
}

TEST_F(SettingsDialog, TellsWhyAKeyCouldNotBeMade)
{
    script.then([](QWidget& dialog) {
        clickButton(dialog, "Создать новую подпись");
        EXPECT_EQ(dialog.findChild<QTreeWidget*>()->topLevelItemCount(), 2);
        EXPECT_TRUE(test::findButton(dialog, "Сохранить")->isEnabled());
        clickButton(dialog, "Отменить");
    });
    script.then([](QWidget&) { test::typeText("Кассир\tпароль1\tпароль1\n"); });
    script.then([](QWidget& kinds) { clickButton(kinds, "Сохранить"); });
    script.then([](QWidget& folders) {
        clickButton(folders, "Aladdin EToken");
        clickButton(folders, "Выбор");
    });
    script.then([](QWidget& password) {
        EXPECT_EQ(password.windowTitle(), "Ввод пароля для доступа к eToken");
        test::typeText("1234");
        EXPECT_EQ(password.findChild<QLineEdit*>("Edit1")->displayText(), "####");
        test::saveScreenshot(password, "gamma-token-password");
        clickButton(password, "Отмена");
    });
    open();
    // The match ends inside the number, so a code such as 120 or 125 passes alike.
    ASSERT_THAT(boxes.errors, ElementsAre(testing::StartsWith("Ошибка код [12")));
    EXPECT_THAT(savedSignatures(), ElementsAre("Директор|8", "Бухгалтер|4"));
}

TEST_F(SettingsDialog, CancelKeepsTheSignaturesAndTheBankKeySavesAtOnce)
{
    script.then([](QWidget& dialog) {
        test::selectSignature(dialog, 0);
        clickButton(dialog, "Удалить подпись");
        EXPECT_TRUE(test::findButton(dialog, "Сохранить")->isEnabled());
        dialog.findChild<QLineEdit*>()->setText("Другой банк");
        // This button stores the bank key at once, so Cancel below drops the deletion but not the
        // new name.
        dialog.findChild<QToolButton*>()->click();
        clickButton(dialog, "Отменить");
    });
    open();
    EXPECT_THAT(savedSignatures(), ElementsAre("Директор|8", "Бухгалтер|4"));
    EXPECT_EQ(saved().record("SetCPC").asString("IdentRSA"), "Другой банк"_win.bytes());
}

TEST_F(SettingsDialog, ShowsASignaturesDetailsOnlyOnceOneIsChosen)
{
    script.then([](QWidget& dialog) {
        // Lists the titles of the visible groups, then the buttons found, joined with bars. The
        // spaces inside the titles count in the comparison.
        const auto details = [&dialog] {
            QStringList shown;
            for (const QGroupBox* group : dialog.findChildren<QGroupBox*>()) {
                if (group->isVisible())
                    shown << group->title();
            }
            for (const char* button : {"Карточка регистрации", "Сменить пароль подписи"}) {
                if (test::findButton(dialog, button))
                    shown << button;
            }
            return shown.join('|').toStdString();
        };
        // The list has the focus, as the user finds it, and none of its signatures is chosen.
        auto* list = dialog.findChild<QTreeWidget*>("lv");
        EXPECT_TRUE(list->hasFocus());
        EXPECT_EQ(details(), " Ключ банка ");
        EXPECT_THAT(test::labelsOf(dialog).toStdString(), testing::Not(HasSubstr("Директор")));

        const QRect second = list->visualItemRect(list->topLevelItem(1));
        // The item's rectangle is in viewport coordinates, so the click must go to the viewport
        // and not to the tree itself.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, second.center());
        EXPECT_EQ(details(), " Ключ банка | Параметры | Каталог открытых ключей | Каталог закрытых ключей |"
                             "Карточка регистрации|Сменить пароль подписи");
        EXPECT_THAT(test::labelsOf(dialog).toStdString(), HasSubstr("Бухгалтер\nТип подписи\nВторая"));
        test::pressKey(Qt::Key_Escape);
    });
    open();
}

TEST_F(SettingsDialog, OpensOnlyOverTheMainWindow)
{
    const std::string mainModule = wxf::getMainModule();
    wxf::setMainModule("absent.dll");
    open();  // no window may open: the script has no step for one
    wxf::setMainModule(mainModule);
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка получения ссылки на главное приложение"));
}

TEST_F(SettingsDialog, SavingNeedsTheRightAndTheLock)
{
    // A script step serves one window, so each call queues its own before opening the dialog.
    const auto expectNoSaving = [this] {
        script.then([](QWidget& dialog) {
            test::selectSignature(dialog, 0);
            // The deletion would enable the save button, as the cancelling test shows, so a
            // disabled one here comes from the missing right or lock.
            clickButton(dialog, "Удалить подпись");
            EXPECT_FALSE(test::findButton(dialog, "Сохранить")->isEnabled());
            EXPECT_FALSE(dialog.findChild<QToolButton*>()->isEnabled());
            test::pressKey(Qt::Key_Escape);
        });
        open();
    };
    test::expectSavingNeedsTheRightAndTheLock(*this, expectNoSaving);
}

}  // namespace
}  // namespace sealgamma
