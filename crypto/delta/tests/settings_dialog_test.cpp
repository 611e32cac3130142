/*
 * Drives the settings dialog, the profile editor and the signature chooser through their real
 * widgets. Each test first queues its steps with `script.then`, then calls `open()` or a module
 * entry; the windows that open take the steps in the order they were queued. What came of it is
 * read afterwards from the saved settings and from the error boxes collected in `boxes`. The two
 * signatures of `CertificateUser` are the starting state that the expected lists build on.
 */
#include "account/user.h"
#include "account/user_lock.h"
#include "contracts/certificate_module.h"
#include "crypto/delta/tests/support/certificate_user.h"
#include "crypto/providers/shared/dialogs/tests/support/settings_dialog_fixture.h"
#include "kernel/data/taskfile/task_ini.h"
#include "tests/support/qt/windows.h"
#include "tests/support/second_process.h"
#include "tests/support/user/settings_lock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>
#include <QTreeWidget>

namespace sealdelta {
namespace {

using test::clickButton;
using test::selectSignature;
using testing::ElementsAre;

class SettingsDialog : public test::SettingsDialogTest<CertificateUser> {
protected:
    /// Name, role, default flag and profile of each saved signature.
    [[nodiscard]] test::Texts savedSignatures() const
    {
        // The field order here decides how the expected strings read: "Директор|8|1|забытый" is
        // name, role 8, default flag 1 and profile.
        return SettingsDialogTest::savedSignatures("KeyCPR", {"IdentRSA", "StatRSA", "Default", "Profile"});
    }

    static void fillProfile(QWidget& editor, const QString& name, const QString& profile)
    {
        // The first line edit takes the name and the second the profile, so the helper depends on
        // their order in the editor. A failed `ASSERT_EQ` leaves only this helper; the step that
        // called it goes on to its next click.
        const auto edits = editor.findChildren<QLineEdit*>();
        ASSERT_EQ(edits.size(), 2);
        edits[0]->setText(name);
        edits[1]->setText(profile);
    }
};

TEST_F(SettingsDialog, AddsSignaturesWithTheirProfilesAndSavesThemOnRemember)
{
    script.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Кодирование");
        EXPECT_EQ(dialog.findChild<QLineEdit*>()->text(), "/C=RU/CN=Учебный банк");
        // Index 1 is the accountant, added second by the fixture with role 4, which is the role
        // this radio button stands for.
        selectSignature(dialog, 1);
        EXPECT_TRUE(test::findButton(dialog, "2-я подпись")->isChecked());
        test::saveScreenshot(dialog, "delta-settings");
        // Changes the selected accountant's role, which is why the expected record has 2 where the
        // fixture stored 4.
        clickButton(dialog, "Подпись оператора");
        // Three clicks open three editors, answered in turn by the three steps queued below. Only
        // the first adds a signature; the other two end in an error box.
        clickButton(dialog, "Добавить подпись");
        clickButton(dialog, "Добавить подпись");
        clickButton(dialog, "Добавить подпись");
        clickButton(dialog, "Запомнить");
    });
    script.then([](QWidget& editor) {
        EXPECT_EQ(editor.windowTitle(), "Параметры подписи");
        // The director's signature is the default one already.
        EXPECT_FALSE(editor.findChild<QCheckBox*>()->isEnabled());
        fillProfile(editor, "Кассир", "Касса \"1\"");
        test::saveScreenshot(editor, "delta-profile");
        clickButton(editor, "Выбор");
    });
    script.then([](QWidget& editor) {
        // This name is taken by the first signature, so the entry is refused and its profile turns
        // up nowhere in the saved list.
        fillProfile(editor, "Директор", "другой");
        clickButton(editor, "Выбор");
    });
    script.then([](QWidget& editor) {
        // An empty name is refused with the same message as a repeated one, hence two equal errors
        // below.
        fillProfile(editor, "", "пустой");
        clickButton(editor, "Выбор");
    });
    open();
    EXPECT_THAT(savedSignatures(), ElementsAre("Директор|8|1|забытый", "Бухгалтер|2|0|Главный \"бухгалтер\" ООО",
                                               "Кассир|2|0|Касса \"1\""));
    EXPECT_THAT(boxes.errors, ElementsAre("Дублирование имени ключа", "Дублирование имени ключа"));
}

TEST_F(SettingsDialog, TheBankSavesAloneAndCancelKeepsTheSignatures)
{
    script.then([](QWidget& dialog) {
        selectSignature(dialog, 0);
        clickButton(dialog, "Удалить подпись");
        dialog.findChild<QLineEdit*>()->setText("/C=RU/CN=Другой банк");
        // The tool button saves the bank's subject only. The director deleted just before must
        // therefore still be in the saved list.
        dialog.findChild<QToolButton*>()->click();
    });
    open();
    EXPECT_THAT(savedSignatures(), ElementsAre("Директор|8|1|забытый", "Бухгалтер|4|0|Главный \"бухгалтер\" ООО"));
    EXPECT_EQ(saved().record("SetCPR").asString("CertBank"), "/C=RU/CN=Другой банк"_dos);

    script.then([](QWidget& dialog) {
        selectSignature(dialog, 0);
        clickButton(dialog, "Удалить подпись");
        // The same deletion again, this time left by cancelling: both records must remain.
        clickButton(dialog, "Отменить");
    });
    open();
    EXPECT_EQ(saved().section("KeyCPR").getCount(), 2);
}

TEST_F(SettingsDialog, SavingNeedsTheRightAndTheLock)
{
    // Handed to the shared check, which calls it for the states in which saving must be barred.
    // Each call queues its own step before opening the dialog, and Escape leaves it without
    // saving.
    const auto expectNoSaving = [this] {
        script.then([](QWidget& dialog) {
            EXPECT_FALSE(test::findButton(dialog, "Запомнить")->isEnabled());
            EXPECT_FALSE(dialog.findChild<QToolButton*>()->isEnabled());
            test::pressKey(Qt::Key_Escape);
        });
        open();
    };
    test::expectSavingNeedsTheRightAndTheLock(*this, expectNoSaving);
}

TEST_F(SettingsDialog, TheChooserOffersTheSignaturesThatHaveARole)
{
    // A third record with role 0: the chooser must list two names, not three.
    account::getZBR_INIT()->get("KeyCPR")->add({{"IdentRSA", "Без роли"_dos}, {"StatRSA", "0"}});
    script.then([](QWidget& chooser) {
        EXPECT_EQ(chooser.windowTitle(), "Выбор профиля");
        const auto* list = chooser.findChild<QComboBox*>();
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->itemText(0), "Директор");
        EXPECT_EQ(list->itemText(1), "Бухгалтер");
        test::saveScreenshot(chooser, "delta-chooser");
        // Takes the second entry rather than the default director, so the name returned below can
        // only come from the choice.
        choose(chooser, kAccountant);
    });
    // The settings keep the name as `_dos` text, while the entry gives it as `_win`.
    EXPECT_EQ(entry(contracts::kGetNameUser)(), "Бухгалтер"_win);

    // Without a signature there is nothing to choose, so no step is queued: the entry gives no
    // value and reports one error.
    account::getZBR_INIT()->get("KeyCPR")->clear();
    EXPECT_EQ(entry(contracts::kGetNameUser)(), std::nullopt);
    EXPECT_THAT(boxes.errors, ElementsAre("Нет ни одной действительной подписи"));
}

}  // namespace
}  // namespace sealdelta
