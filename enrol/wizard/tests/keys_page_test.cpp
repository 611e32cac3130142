/*
 * Drives the real keys page with clicks and scripted dialogs over a module and settings of a
 * temporary user. The page reports through a callback whether the wizard may go forward, and the
 * tests compare that with the key list and the roles grid. Roles are made either through the
 * dialogs or directly in the module, whose table the grid shows.
 */
#include "enrol/wizard/keys_page.h"

#include "account/user.h"
#include "enrol/wizard/data_module.h"
#include "enrol/wizard/tests/key_dialogs.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/tests/support/pki.h"
#include "platform/ui/text.h"
#include "tests/support/qt/windows.h"
#include "tests/support/user/user_folder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTreeWidget>
#include <gmock/gmock.h>

namespace enrolwizard {
namespace {

using test::clickButton;

/// The page as the wizard shows it, over an organisation that needs two signatures and has one key in the settings.
class KeysPage : public testing::Test, protected test::UserFolder {
protected:
    KeysPage()
    {
        // The key needs a certificate on its carrier, so a party is enrolled first and its folder
        // serves as both KeyPath and CertPath.
        const test::Party director = pki.enrol("director", "Директор");
        account::getZBR_INIT()->add("KeyMP").add({{"IdentRSA", "Сидоров Петр Ильич"_dos},
                                                  {"StatRSA", "8"},
                                                  {"KeyPath", director.carrier},
                                                  {"CertPath", director.carrier},
                                                  {"CertFile", "cert.pem"}});
        module.editOrganisation().name = "ООО \"Ромашка\""_win;
        module.mdOrg.post();
        // Set before onShow(), so that the page's first report is caught as well.
        page.enableForward = [this](bool enable) { forward = enable; };
        page.setMode(WizardMode::NewOrganisation);
        page.resize(600, 330);
        test::showActive(page);
        page.onShow();
    }

    [[nodiscard]] QTreeWidget& keyList() const { return *page.findChild<QTreeWidget*>("lv"); }

    // The order matters: the page keeps a reference to the module, so it is declared after it and
    // destroyed before it.
    test::Pki pki;
    Tdm module;
    TfrStep7 page{module};
    bool forward = false;
    test::ModalScript script;
};

TEST_F(KeysPage, MakesAKeyThroughItsDialogsAndOffersOnlyKeysWithoutARole)
{
    // The settings' key covers the first signature, but nothing covers the second yet.
    EXPECT_FALSE(forward);
    ASSERT_EQ(keyList().topLevelItemCount(), 1);
    EXPECT_FALSE(test::findButton(page, ">> Выбрать ключ")->isEnabled());

    clickButton(page, "2-ая подпись");
    // The steps are queued before the click because the modal dialogs run inside it; the click
    // returns once the last of them has closed.
    script
        .then(ownerStep("Иванов", "Иван", "Петрович",
                        [](QWidget& dialog) { ::test::saveScreenshot(dialog, "enrolwizard-key-owner"); }))
        .then(foldersStep())
        .then(passportStep("45 01 123456", "01.02.2003", [](QWidget& dialog) {
            // This look runs after the step has typed its own values, so the text with quotation
            // marks replaces the plain one.
            dialog.findChild<QPlainTextEdit*>("memoVidan")->setPlainText("ОВД \"Химки\" г. Москвы");
            dialog.findChild<QLineEdit*>("edSerya")->setText("500-001");
            ::test::saveScreenshot(dialog, "enrolwizard-certificate-request");
        }));
    clickButton(page, "Создать ключ");

    EXPECT_TRUE(forward);
    ASSERT_EQ(keyList().topLevelItemCount(), 2);
    EXPECT_EQ(keyList().topLevelItem(1)->text(0), "Иванов Иван Петрович");
    const auto* roles = page.findChild<QTableView*>("rolesGrid");
    // Two keys are listed but there is one role: the key of the settings has none in this run.
    ASSERT_EQ(roles->model()->rowCount(), 1);
    EXPECT_EQ(roles->model()->index(0, 1).data().toString(), "Вторая");

    // A key that has its role already cannot be chosen once more; the one of the settings can.
    keyList().setCurrentItem(keyList().topLevelItem(1));
    EXPECT_FALSE(test::findButton(page, ">> Выбрать ключ")->isEnabled());
    keyList().setCurrentItem(keyList().topLevelItem(0));
    EXPECT_TRUE(test::findButton(page, ">> Выбрать ключ")->isEnabled());
    test::saveScreenshot(page, "enrolwizard-keys-page");

    clickButton(page, "Удалить ключ");
    // Two signatures are needed and one key is left, so the way forward closes again.
    EXPECT_FALSE(forward);
    EXPECT_EQ(keyList().topLevelItemCount(), 1);
}

TEST_F(KeysPage, ShowsEachRoleWholeAtAnyFont)
{
    const auto* roles = page.findChild<QTableView*>("rolesGrid");
    for (const int points : {9, 14, 22}) {
        SCOPED_TRACE(points);
        QFont font = page.font();
        font.setPointSize(points);
        page.setFont(font);
        // The roles go straight into the module, since only their display matters here.
        module.addSignatureRole(1, 1, "Иванов Иван Петрович"_win, false);
        module.addSignatureRole(2, 2, "Петров Пётр Иванович"_win, false);
        module.addSignatureRole(3, 3, "Сидоров Сидор Сидорович"_win, false);
        // Lets the new font and rows reach the layout; the cells measured below would otherwise
        // have their old sizes.
        QApplication::processEvents();
        ASSERT_EQ(roles->model()->rowCount(), 3);
        for (int row = 0; row < 3; ++row) {
            const QModelIndex type = roles->model()->index(row, 1);
            const QSize needed = roles->fontMetrics().size(0, type.data().toString());
            // Strictly greater, as a cell exactly as wide as its text would leave no room for
            // margins.
            EXPECT_GT(roles->visualRect(type).width(), needed.width()) << type.data().toString().toStdString();
            EXPECT_GT(roles->visualRect(type).height(), needed.height()) << type.data().toString().toStdString();
        }
        ::test::saveScreenshot(page, QString("enrolwizard-keys-roles-%1").arg(points));
        // Removes the three roles again, so that the next font size also starts from an empty
        // grid.
        for (int row = 0; row < 3; ++row)
            module.mdSO.removeCurrent();
    }
}

TEST_F(KeysPage, KeepsTheFirstRoleForAScheduledChange)
{
    // The page is left before the mode changes and shown afterwards, because its buttons are
    // checked as onShow() leaves them for the new mode.
    page.onHide();
    page.setMode(WizardMode::ScheduledKeyChange);
    page.onShow();
    EXPECT_EQ(test::findButton(page, "Создать ключ"), nullptr);
    EXPECT_NE(test::findButton(page, "Удалить"), nullptr);
    EXPECT_TRUE(test::findButton(page, "1-ая подпись")->isChecked());
    EXPECT_FALSE(test::findButton(page, "2-ая подпись")->isEnabled());
}

}  // namespace
}  // namespace enrolwizard
