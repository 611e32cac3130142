/*
 * Drives the modem dialog through its widgets and checks the stored keys, the settings file and
 * the message boxes. Each test queues its steps in a ModalScript before calling showModemDialog,
 * because that call does not return until a step has closed the dialog. Expectations on stored
 * values therefore follow the call, while those on widgets sit inside the step.
 */
#include "account/user.h"
#include "comm/modem/settings_dialog.h"
#include "kernel/data/taskfile/task_ini.h"
#include "tests/support/qt/windows.h"
#include "tests/support/user/user_folder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

// Gives the tests a user folder to work in and a short way to read back one key of section SetMod.
class ModemDialog : public testing::Test, protected test::UserFolder {
protected:
    static std::string stored(std::string_view key) { return account::settingText("SetMod", key); }
};

TEST_F(ModemDialog, ShowsTheDefaultsAndStoresWhatIsChosen)
{
    test::ModalScript script;
    script.then([](QWidget& dialog) {
        test::saveScreenshot(dialog, "modem-settings");
        // The indexes below rely on the order in which the serial page takes in its boxes: port,
        // speed, data bits, parity, stop bits. Asserting the count first guards them.
        auto combos = dialog.findChildren<QComboBox*>();
        ASSERT_EQ(combos.size(), 5);
        EXPECT_EQ(combos[1]->currentText(), "19200");
        EXPECT_EQ(combos[2]->currentText(), "8");
        combos[0]->setCurrentText("COM3");
        // The labels pick out the three flow control boxes and leave the session check box alone.
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            if (box->text().contains("контроль") || box->text().contains("готовности"))
                box->setChecked(true);
        test::clickButton(dialog, "Сохранить");
    });
    dialink::showModemDialog();

    // COM3 is stored counting from zero, and the three flow bits add up to 7. Keys the user did
    // not touch are written as well, with the defaults shown.
    EXPECT_EQ(stored("Port"), "2");
    EXPECT_EQ(stored("FlowControl"), "7");
    EXPECT_EQ(stored("Baud"), "19200");
    EXPECT_EQ(stored("comSuffix"), "AT");
    EXPECT_EQ(stored("PackSize"), "1024");
    EXPECT_EQ(stored("useDrv"), "0");
    EXPECT_THAT(readText(kUser + "zbr.ini"), HasSubstr("Port = 2"));
}

TEST_F(ModemDialog, RefusesAPacketSizeOutOfRangeAndKeepsTheDialogOpen)
{
    test::ModalScript script;
    script.then([](QWidget& dialog) {
        auto* size = dialog.findChild<QLineEdit*>("tsize");
        ASSERT_TRUE(size);
        size->clear();
        // Typed key by key so that the validator takes part: four digits pass it, which leaves the
        // refusal to the check on saving.
        QTest::keyClicks(size, "4096");
        EXPECT_EQ(size->text(), "4096");
        test::clickButton(dialog, "Сохранить");
        // Refused: the dialog stays with the value as typed.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(size->text(), "4096");
        test::saveScreenshot(dialog, "modem-settings-packet-size");
        size->clear();
        // The largest size allowed, so the limit itself is shown to pass in the same dialog that
        // refused 4096.
        QTest::keyClicks(size, "2048");
        test::clickButton(dialog, "Сохранить");
    });
    dialink::showModemDialog();

    EXPECT_THAT(boxes.errors, testing::ElementsAre("Размер пакета должен быть от 0 до 2048"));
    EXPECT_EQ(stored("PackSize"), "2048");
}

TEST_F(ModemDialog, ShowsTheDeviceInPlaceOfTheComPortAndStoresWhatIsTyped)
{
    setSetting("SetMod", "PortDevice", "BANK\\modem-line");
    // Opens a new dialog for each call, which starts from what the previous call stored, so the
    // order of the expectations below matters.
    const auto editDevice = [this](const QString& shown, const QString& typed) {
        test::ModalScript script;
        script.then([&](QWidget& dialog) {
            auto* device = dialog.findChild<QLineEdit*>("tdevice");
            ASSERT_TRUE(device);
            EXPECT_EQ(device->text(), shown);
            EXPECT_EQ(dialog.findChildren<QComboBox*>()[0]->isEnabled(), shown.isEmpty());
            if (shown == "BANK/modem-line")
                test::saveScreenshot(dialog, "modem-settings-device");
            // Equal texts mean no typing at all, which tests that an untouched path keeps its
            // stored backslash.
            if (typed != shown) {
                device->setFocus();
                QTest::keyClick(device, Qt::Key_A, Qt::ControlModifier);
                QTest::keyClick(device, Qt::Key_Delete);
                QTest::keyClicks(device, typed);
            }
            test::clickButton(dialog, "Сохранить");
        });
        dialink::showModemDialog();
        return stored("PortDevice");
    };
    EXPECT_EQ(editDevice("BANK/modem-line", "BANK/modem-line"), "BANK\\modem-line");
    // The blanks around the typed path are trimmed, and an absolute path keeps its slashes.
    EXPECT_EQ(editDevice("BANK/modem-line", " /dev/ttyUSB1 "), "/dev/ttyUSB1");
    EXPECT_EQ(editDevice("/dev/ttyUSB1", "lines/ttyA"), "lines\\ttyA");
    EXPECT_EQ(editDevice("lines/ttyA", ""), "");
    EXPECT_EQ(editDevice("", ""), "");
    EXPECT_THAT(readText(kUser + "zbr.ini"), HasSubstr("Port = 0"));
}

TEST_F(ModemDialog, TheModemPageNeedsADriver)
{
    // Expects a computer where no modem is listed. It must also be the first in the process to
    // open the driver page, as the flag behind the hint is never set back.
    test::ModalScript script;
    script.then([](QWidget& dialog) {
        dialog.findChild<QTabWidget*>()->setCurrentIndex(1);
        auto* use = dialog.findChild<QCheckBox*>(QString(), Qt::FindChildrenRecursively);
        // The first box found is just a starting value; the label decides which one is used.
        for (QCheckBox* box : dialog.findChildren<QCheckBox*>())
            if (box->text() == "Использовать в сеансе связи")
                use = box;
        // A real click is needed: setChecked would tick the box without choosing the driver page
        // for sessions.
        use->click();
        EXPECT_TRUE(use->isChecked());
        test::saveScreenshot(dialog, "modem-settings-driver");
        EXPECT_FALSE(test::findButton(dialog, "Настройка соединения")->isEnabled());
        EXPECT_FALSE(test::findButton(dialog, "Настройка модема")->isEnabled());
        // Refused for want of a driver, so the dialog is still open for the cancel that follows.
        test::clickButton(dialog, "Сохранить");
        test::clickButton(dialog, "Отменить");
    });
    const std::string before = readText(kUser + "zbr.ini");
    dialink::showModemDialog();
    // The second visit to the page must bring no further hint.
    script.then([](QWidget& dialog) {
        dialog.findChild<QTabWidget*>()->setCurrentIndex(1);
        test::clickButton(dialog, "Отменить");
    });
    dialink::showModemDialog();

    EXPECT_THAT(boxes.errors, testing::ElementsAre("Не выбран драйвер"));
    // The hint about missing drivers comes once in the module's life.
    EXPECT_THAT(boxes.messages, testing::ElementsAre(HasSubstr("не установлено ни одного драйвера модема")));
    // Neither the refused save nor the cancel may leave a trace, in the record or in the file.
    EXPECT_EQ(stored("useDrv"), "");
    EXPECT_EQ(readText(kUser + "zbr.ini"), before);
}

}  // namespace
