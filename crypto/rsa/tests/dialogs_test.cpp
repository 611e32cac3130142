/*
 * Drives the settings dialog and its password forms the way a user would, then checks the saved
 * file, the settings in memory and the keys themselves. Steps are queued in the script before
 * open() is called, since the dialog is modal and holds the test until it closes. A step that
 * opens a further form leaves it to the next queued step, and carries on once that form is closed.
 */
#include "account/user.h"
#include "account/user_lock.h"
#include "crypto/rsa/tests/module_test.h"
#include "kernel/data/taskfile/task_ini.h"
#include "tests/support/full_disk.h"
#include "tests/support/qt/windows.h"
#include "tests/support/second_process.h"
#include "tests/support/user/settings_lock.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>

namespace sealomega {
namespace {

using test::clickButton;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class SettingsDialog : public ModuleTest {
protected:
    void open() { entry(contracts::kSetCode)("Кодирование"_dos, ""); }

    static void select(QWidget& dialog, int row)
    {
        auto* list = dialog.findChild<QTreeWidget*>();
        list->setCurrentItem(list->topLevelItem(row));
    }

    static void showPage(QWidget& dialog, int page) { dialog.findChild<QTabWidget*>()->setCurrentIndex(page); }

    [[nodiscard]] core::SimpleTask saved() const { return core::SimpleTask::fromText(folder.read(kUser + "zbr.ini")); }

    // Name and number are joined to one text, such as "Директор8", so that one comparison covers
    // both and the order as well.
    [[nodiscard]] test::Texts savedSignatures() const
    {
        test::Texts signatures;
        const core::SimpleTask settings = saved();
        for (const core::SimpleRecord& record : settings.section("KeyRSA"))
            signatures.push_back(platform::toUtf8(record.asString("IdentRSA") + record.asString("StatRSA")));
        return signatures;
    }

    test::ModalScript script;
};

TEST_F(SettingsDialog, EditsTheSignatures)
{
    // The driver is in no list, so the dialog cannot show it, and saving other changes must still
    // keep it and its port.
    setSetting("SetRSA", "TMdrv", "unlisted.dll");
    setSetting("SetRSA", "TMport", "2");
    script.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Кодирование");
        clickButton(dialog, "Добавить подпись");
        // Typed text goes to the focused widget, so the name field has to be given the focus
        // first.
        dialog.findChild<QTabWidget*>()->currentWidget()->findChild<QLineEdit*>()->setFocus();
        test::typeText("Кассир");
        clickButton(dialog, "Оператор");
        clickButton(dialog, "Оператор");
        // This signature is left without a name and does not reach the file.
        clickButton(dialog, "Добавить подпись");
        select(dialog, 1);
        test::saveScreenshot(dialog, "rsa-signatures");
        clickButton(dialog, "Удалить подпись");
        clickButton(dialog, "Сохранить");
    });
    open();
    EXPECT_THAT(savedSignatures(), ElementsAre("Директор8", "Кассир2"));
    EXPECT_EQ(saved().record("SetRSA").asString("TMdrv"), "unlisted.dll");
    EXPECT_EQ(saved().record("SetRSA").asInt("TMport"), 2);
    EXPECT_EQ(saved().record("SetRSA").asString("KeyBank"), kBank);

    for (const char* button : {"Отменить", "Сохранить"}) {
        // The count is checked before each round: in the second one it proves that cancelling has
        // dropped both removals.
        EXPECT_EQ(account::getZBR_INIT()->section("KeyRSA").getCount(), 2);
        script.then([button](QWidget& dialog) {
            for (int count = 0; count < 2; ++count) {
                select(dialog, 0);
                clickButton(dialog, "Удалить подпись");
            }
            clickButton(dialog, button);
        });
        open();
    }
    // An emptied list is saved as one blank record, which reads back here as a single empty text.
    EXPECT_THAT(savedSignatures(), ElementsAre(""));
}

TEST_F(SettingsDialog, ChoosingADriverListsItsPortsAndResetsThePlaces)
{
    writeText(kData + "tm_drv.ini", "[TM_DRIVER]\nName = Нет такого\nFile = absent.dll\n\n"
                                    "[TM_DRIVER]\nName = Плата RB-450\nFile = tmreader.dll\n");
    // The case differs from the driver list on purpose: the driver must be found all the same, and
    // saving then writes the spelling of the list.
    setSetting("SetRSA", "TMdrv", "TMREADER.DLL");
    setSetting("SetRSA", "TMport", "1");
    // Place 2 is the touch-memory key, whose password cannot be changed here; that gives the one
    // expected error.
    setSetting("SetRSA", "CloseType", "2");
    script.then([](QWidget& dialog) {
        select(dialog, 0);
        clickButton(dialog, "Сменить пароль");
        showPage(dialog, 0);
        test::saveScreenshot(dialog, "rsa-parameters");
        const auto combos = dialog.findChildren<QComboBox*>();
        EXPECT_EQ(combos[0]->currentText(), "Плата RB-450");
        EXPECT_EQ(combos[1]->currentText(), "33Eh");

        // The lists are chosen from with the arrows, and not searched by typing.
        combos[0]->setFocus();
        test::typeText("Н");
        EXPECT_EQ(combos[0]->currentIndex(), 1);
        test::pressKey(Qt::Key_Up);
        EXPECT_EQ(combos[0]->currentIndex(), 0);
        EXPECT_FALSE(combos[1]->isVisible());
        // Coming back to the same driver does not bring back its old port and place. Port 1 and
        // place 2 both become 0, so the joined text ends in "00".
        combos[0]->setCurrentIndex(1);
        clickButton(dialog, "Сохранить");
    });
    open();
    EXPECT_THAT(boxes.errors, ElementsAre("Вы не можете поменять пароль у ключа, хранящегося на TM-устройстве"));
    const core::SimpleRecord record = saved().record("SetRSA");
    EXPECT_EQ(record.asString("TMdrv") + record.asString("TMport") + record.asString("CloseType"), "tmreader.dll00");
}

TEST_F(SettingsDialog, SavingNeedsTheRightAndTheLock)
{
    const auto expectNoSaving = [this] {
        script.then([](QWidget& dialog) {
            clickButton(dialog, "Второе лицо");
            EXPECT_FALSE(test::findButton(dialog, "Сохранить")->isEnabled());
            // Escape closes the dialog with the edit unsaved, so the next condition starts from
            // the same settings.
            test::pressKey(Qt::Key_Escape);
        });
        open();
    };
    test::expectSavingNeedsTheRightAndTheLock(*this, expectNoSaving);
}

TEST_F(SettingsDialog, FailedSaveChangesNothing)
{
    script.then([](QWidget& dialog) {
        select(dialog, 0);
        clickButton(dialog, "Удалить подпись");
        {
            // The inner block gives the disk its room back before the dialog is cancelled. The
            // dialog has to stay open after the failed save, or there would be no button left to
            // click.
            const test::FullDisk full;
            clickButton(dialog, "Сохранить");
        }
        clickButton(dialog, "Отменить");
    });
    open();
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка записи на диск"));
    EXPECT_EQ(account::getZBR_INIT()->section("KeyRSA").getCount(), 2);
}

TEST_F(SettingsDialog, ChangesAPassword)
{
    script.then([](QWidget& dialog) {
        select(dialog, 1);
        clickButton(dialog, "Сменить пароль");
        clickButton(dialog, "Отменить");
    });
    script.then([this](QWidget& form) {
        // The old password is wrong and the two new ones differ. The difference is reported first,
        // and the absent protocol shows that the engine has not been run yet.
        test::typeText("не тот\tновый\tиной\n");
        EXPECT_THAT(boxes.errors, ElementsAre("Вы набрали РАЗНЫЕ пароли. Повторите, пожалуйста"));
        EXPECT_FALSE(folder.exists(kData + "protocol.txt"));
        test::saveScreenshot(form, "rsa-password");

        // With the repetition corrected the engine is run and rejects the old password. The line
        // after that supplies the right one, which closes the form.
        test::typeText("новый\n");
        EXPECT_THAT(readText(kData + "protocol.txt"), HasSubstr("Bad pass phrase"));
        test::typeText("сезам\n");
    });
    open();
    client.passPhrase = "новый"_dos;
    EXPECT_NE(client.sign("order", kAccountant), "");
    // The director's key still has its former password, so the change has touched the selected
    // signature alone.
    EXPECT_EQ(client.sign("order", kDirector), "");
}

TEST_F(SettingsDialog, ChangesThePasswordsOfAFolder)
{
    test::KeyHolder keys({"a", "b"}, {"a", "b"}, "old");
    // Each folder gets the same public ring, which knows a and b but not c. The folders .x and zbr
    // must not appear among the results.
    for (const std::string name : {"a", "b", "c", ".x", "zbr"})
        folder.write("KEYS/" + name + "/.pubkeys", keys.folder.read("pubring"));
    // The one secret ring lies in zbr and serves all the folders. The engine is pointed at it, so
    // the signatures at the end use the changed file.
    keys.engine.setSecret(folder.write("KEYS/zbr/seckeys", keys.folder.read("secring")));

    script.then([](QWidget& dialog) {
        clickButton(dialog, "Сменить пароли");
        clickButton(dialog, "Отменить");
    });
    script.then([](QWidget& form) {
        test::typeText("KEYS\told\tnew\n");
        test::saveScreenshot(form, "rsa-all-passwords");
        // Names are set flush right in 20 columns, which leaves 19 spaces before a single letter.
        const QString indent(19, ' ');
        EXPECT_EQ(form.findChild<QPlainTextEdit*>()->toPlainText(),
                  indent + "a__0__\n" + indent + "b__0__\n" + indent + "c__-1__Ключ не найден");
        test::pressKey(Qt::Key_Escape);
    });
    open();
    keys.passPhrase = "new";
    // Signing with both keys under the new password proves that neither change was lost when the
    // other was written to the shared ring.
    EXPECT_NE(keys.sign(keys.sign("order", "a"), "b"), "");
}

}  // namespace
}  // namespace sealomega
