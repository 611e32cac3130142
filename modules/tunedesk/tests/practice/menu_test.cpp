/*
 * Runs the settings commands from the menu of a running shell on practice data, while queued
 * handlers work the windows that open. Once a command has returned, the tests look at the
 * settings, the address table or the channel file it has left.
 */
#include "account/auxiliary_bases.h"
#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "tests/support/qt/windows.h"
#include "tests/support/shell/practice.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

using account::settingText;
using test::clickButton;

// Finds the button by its tooltip. A hint that fits none fails the test but lets the handler go
// on, so that the dialog still gets closed.
void clickHint(QWidget& dialog, const QString& hint)
{
    for (auto* button : dialog.findChildren<QAbstractButton*>()) {
        if (button->toolTip() == hint)
            return button->click();
    }
    ADD_FAILURE() << hint;
}

class SettingsMenu : public testing::Test {
protected:
    // Declared before the shell, which is built on it and has to be destroyed first.
    test::Practice practice;
    test::RunningShell shell{practice};
    test::ModalScript script;
};

TEST_F(SettingsMenu, EveryDialogOpensUnderItsTitleAndCancellingChangesNothing)
{
    const auto before = account::getZBR_INIT()->toText();
    for (const QString title : {"Общие настройки", "Реквизиты плательщика", "Валютные реквизиты", "Реквизиты банка",
                                "Управляющая организация", "Адресная книга", "Каналы связи"}) {
        script.then([&](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), title);
            auto* tabs = dialog.findChild<QTabWidget*>();
            // A dialog without tabs counts as one page.
            for (int page = 0; page < (tabs ? tabs->count() : 1); ++page) {
                if (tabs)
                    tabs->setCurrentIndex(page);
                test::saveScreenshot(dialog, QString("settings-%1-%2").arg(title).arg(page));
            }
            test::pressKey(Qt::Key_Escape);
        });
        shell.runMenuItem(title);
    }
    EXPECT_EQ(account::getZBR_INIT()->toText(), before);
}

TEST_F(SettingsMenu, TakesTheBankFromTheDirectory)
{
    script.then([](QWidget& dialog) {
        // Emptied so that the account checked below can only come from the directory.
        dialog.findChild<QLineEdit*>("BankKR")->clear();
        clickButton(dialog, "Выбрать из справочника");
        clickButton(dialog, "Сохранить");
    });
    script.then([](QWidget& directory) {
        test::saveScreenshot(directory, "settings-bank-directory");
        test::pressKey(Qt::Key_Return);
    });
    shell.runMenuItem("Реквизиты банка");
    EXPECT_EQ(settingText("SetBank", "BankName"), "АО \"Учебный банк\""_dos);
    EXPECT_EQ(settingText("SetBank", "BankKR"), "30101810200000000701");
}

TEST_F(SettingsMenu, AddsEditsAndDeletesAddresses)
{
    script.then([](QWidget& book) {
        // Delete removes the one address there is. F4 then has nothing to edit and opens no
        // window, so the two typing handlers serve Insert and the last F4, which skips the login
        // with Tab and replaces Отдел by Касса.
        for (const int key : {Qt::Key_Delete, Qt::Key_F4, Qt::Key_Insert, Qt::Key_F4}) {
            test::showActive(book);
            test::pressKey(key);
        }
        clickButton(book, "Выход");
    });
    script.answer("Удалить адрес?", "Да");
    script.then([](QWidget&) { test::typeText("desk\tОтдел\n"); });
    script.then([](QWidget&) { test::typeText("\tКасса\n"); });
    shell.runMenuItem("Адресная книга");

    const auto table = account::createPostBase();
    ASSERT_TRUE(table->getFirst());
    EXPECT_EQ(table->field("LOGIN").asString(), "desk");
    EXPECT_EQ(table->field("NAME").asString(), "Касса"_dos);
    EXPECT_FALSE(table->getNext());
}

TEST_F(SettingsMenu, MakesAChannelInTheModulesFormAndChoosesIt)
{
    script.then([](QWidget& dialog) {
        clickHint(dialog, "Добавить новый канал");
        clickHint(dialog, "Добавить в выбранные");
        // Row 0 is the channel chosen earlier; removing it leaves the new one alone, as its
        // address in the settings shows.
        dialog.findChild<QListWidget*>("sList")->setCurrentRow(0);
        clickHint(dialog, "Удалить из выбранных");
        auto* isDefault = dialog.findChild<QCheckBox*>();
        isDefault->click();
        EXPECT_TRUE(isDefault->isChecked());
        clickButton(dialog, "Сохранить");
    });
    script.then([](QWidget&) { test::typeText("Запасной\t127.0.0.2\t1234\n"); });
    shell.runMenuItem("Каналы связи");

    EXPECT_EQ(account::getZBR_INIT()->section("VOR").getCount(), 1);
    EXPECT_EQ(settingText("VOR", "addr"), "127.0.0.2");
    EXPECT_EQ(settingText("SetMod", "SEANS_ID"), "sVOR");
    core::SimpleTask available;
    ASSERT_TRUE(available.readFile(practice.storedPath("DATA/vor.ini")));
    // A channel taken from the chosen ones stays available, so the file has both.
    EXPECT_EQ(available.section("VOR").getCount(), 2);
}

}  // namespace
