/*
 * Drives the modem settings dialog through its widgets and checks what reaches zbr.ini. Each test
 * queues a step that acts as the user, then opens the dialog, which runs the step while it is
 * open; the file and the recorded message boxes are examined after it closes.
 */
#include "comm/modem/settings_dialog.h"

#include "kernel/data/taskfile/task_ini.h"
#include "tests/support/qt/windows.h"
#include "tests/support/user/user_folder.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ModemDialog : public testing::Test, protected test::UserFolder {
protected:
    /// The keys of [SetMod] as the file holds them.
    [[nodiscard]] std::string stored(std::string_view key) const
    {
        // Parses the file anew on each call, so it sees what was saved, not what the program holds
        // in memory. Only the first record of the section is read; without one, the marker text
        // tells a missing record from an empty value.
        const auto file = core::SimpleTask::fromText(readText(kUser + "zbr.ini"));
        for (const core::SimpleRecord& record : file.section("SetMod"))
            return record.asString(key);
        return "(no record)";
    }

    static void choose(QWidget& dialog, const char* name, const QString& value)
    {
        auto* box = dialog.findChild<QComboBox*>(name);
        ASSERT_NE(box, nullptr) << name;
        // findText gives -1 for a text the box lacks, which clears the selection instead of
        // failing here; a wrong value then shows only in what is stored.
        box->setCurrentIndex(box->findText(value));
    }

    test::ModalScript script;
};

TEST_F(ModemDialog, AbsentKeysShowAndStoreTheSessionsDefaults)
{
    script.then([](QWidget& dialog) {
        test::saveScreenshot(dialog, "modem-settings");
        EXPECT_EQ(dialog.findChild<QComboBox*>("tspeed")->currentText(), "19200");
        EXPECT_EQ(dialog.findChild<QLineEdit*>("Edit3")->text(), "AT");
        test::clickButton(dialog, "Сохранить");
    });
    dialink::showModemDialog();

    const std::pair<std::string_view, std::string_view> expected[] = {
        {"Baud", "19200"},     {"DataBit", "8"},
        {"Parity", "NONE"},    {"StopBit", "1"},
        {"PackSize", "1024"},  {"Port", "0"},
        {"FlowControl", "0"},  {"iniString", "ATZ"},
        {"comPrefix", "AT"},   {"comSuffix", "AT"},
        {"DialString", "ATD"}, {"OkResponce", "OK"},
        {"useDrv", "0"},       {"Send", "DATA\\USERS\\DEFAULT\\SEND"},
    };
    for (const auto& [key, value] : expected)
        EXPECT_EQ(stored(key), value) << key;
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(ModemDialog, StoresThePortAsItsNumberLessOneAndKeepsTheFlowMask)
{
    setSetting("SetMod", "FlowControl", "7");
    script.then([](QWidget& dialog) {
        choose(dialog, "tcom", "COM3");
        choose(dialog, "tbit", "7");
        dialog.findChild<QLineEdit*>("Edit1")->setText("ATZ^M");
        test::clickButton(dialog, "Сохранить");
    });
    dialink::showModemDialog();

    // COM3 is stored as 3 - 1 = 2. The step never touches the flow control, so its 7 must come
    // through the save unchanged.
    EXPECT_EQ(stored("Port"), "2");
    EXPECT_EQ(stored("DataBit"), "7");
    EXPECT_EQ(stored("FlowControl"), "7");
    EXPECT_EQ(stored("iniString"), "ATZ^M");
}

TEST_F(ModemDialog, TheDriverPageWithoutADriverIsNotSaved)
{
    const std::string before = readText(kUser + "zbr.ini");
    script.then([](QWidget& dialog) {
        dialog.findChild<QTabWidget*>()->setCurrentIndex(1);
        test::findButton(dialog, "Использовать в сеансе связи")->click();
        EXPECT_FALSE(test::findButton(dialog, "Настройка соединения")->isEnabled());
        EXPECT_FALSE(test::findButton(dialog, "Настройка модема")->isEnabled());
        // With no driver chosen this save is refused with an error box and the dialog stays open,
        // so the step can go on and leave by cancelling.
        test::clickButton(dialog, "Сохранить");
        // Clearing the box checks it again: a page is always the one in use.
        auto* use = dialog.findChild<QCheckBox*>();
        use->click();
        EXPECT_TRUE(use->isChecked());
        test::clickButton(dialog, "Отменить");
    });
    dialink::showModemDialog();
    script.then([](QWidget& dialog) {
        dialog.findChild<QTabWidget*>()->setCurrentIndex(1);
        test::clickButton(dialog, "Отменить");
    });
    dialink::showModemDialog();

    // Both openings visit the driver page, yet the lists hold one message and one error in total.
    EXPECT_THAT(boxes.messages, ElementsAre(testing::HasSubstr("не установлено ни одного драйвера модема")));
    EXPECT_THAT(boxes.errors, ElementsAre("Не выбран драйвер"));
    EXPECT_EQ(readText(kUser + "zbr.ini"), before);
}

}  // namespace
