/*
 * Works the settings dialog as a user would and then inspects the saved KeyMP section, the queue
 * and the files. The step for the main dialog is queued first; its clicks open further windows,
 * whose steps are queued after it and run while that click is still in progress. The order of the
 * queued steps must therefore follow the order of the clicks. Nothing happens until open() is
 * called, so answers, rights and default paths are set before it.
 */
#include "account/user.h"
#include "crypto/beta/tests/support/carrier_user.h"
#include "crypto/providers/shared/dialogs/tests/support/opened_folder.h"
#include "crypto/providers/shared/dialogs/tests/support/settings_dialog_fixture.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/certs.h"
#include "platform/os/path_resolver.h"
#include "tests/support/qt/windows.h"

#include <QAbstractButton>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QTreeView>
#include <QTreeWidget>
#include <filesystem>

namespace sealbeta {
namespace {

namespace certs = platform::certs;
using test::clickButton;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;

// The step for the certificate form is queued behind this many keystroke steps, so a wrong number
// would hand it the wrong window.
constexpr int kKeystrokes = 17;

class SettingsDialog : public test::SettingsDialogTest<CarrierUser> {
protected:
    // Starts with an empty section, so that the item counts in the tests cover just the signatures
    // they add.
    SettingsDialog() { account::getZBR_INIT()->get("KeyMP")->clear(); }

    /// Name and role of each saved signature.
    [[nodiscard]] test::Texts savedSignatures() const
    {
        // Joins the two values with a bar, as in "Директор|4".
        return SettingsDialogTest::savedSignatures("KeyMP", {"IdentRSA", "StatRSA"});
    }

    /// Types the name into the input box, and the folder into the folder dialog.
    void nameAndFolder(const QString& name, const std::string& folderPath)
    {
        // The line break confirms the input box, after which the folder dialog opens and takes the
        // second step.
        script.then([name](QWidget&) { test::typeText(name + "\n"); });
        script.then([folderPath](QWidget& chooser) {
            EXPECT_EQ(chooser.windowTitle(), "Выбор диретории ключей");
            chooser.findChild<QLineEdit*>()->setText(QString::fromStdString(folderPath));
            clickButton(chooser, "Выбор");
        });
    }
};

TEST_F(SettingsDialog, AddsASignatureFromAFolderWithItsCertificates)
{
    // The three clicks on the add button use up the steps queued below: the first adds the
    // director, the second names an owner whose key is not in that folder, the third repeats a
    // name. The tree therefore stays at one item.
    script.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Кодирование");
        EXPECT_FALSE(test::findButton(dialog, "Запрос сертификата")->isEnabled());
        // The role comes from this choice: it is saved as 4 here, while the test with the
        // cancelled folder leaves the choice alone and gets 8.
        clickButton(dialog, "2-я подпись");
        clickButton(dialog, "Добавить подпись");
        EXPECT_EQ(dialog.findChild<QTreeWidget*>()->topLevelItemCount(), 1);
        EXPECT_THAT(test::labelsOf(dialog).toStdString(), HasSubstr("Полное имя\nДиректор"));
        EXPECT_TRUE(test::findButton(dialog, "Запрос сертификата")->isEnabled());
        test::saveScreenshot(dialog, "beta-settings");
        clickButton(dialog, "Добавить подпись");
        clickButton(dialog, "Добавить подпись");
        EXPECT_EQ(dialog.findChild<QTreeWidget*>()->topLevelItemCount(), 1);
        clickButton(dialog, "Запомнить");
    });
    nameAndFolder("Директор", pki.folder().path("director"));
    nameAndFolder("Бухгалтер", pki.folder().path("director"));
    // No folder step follows, because a name already in the list is refused before a folder is
    // asked for.
    script.then([](QWidget&) { test::typeText("Директор\n"); });
    open();
    EXPECT_THAT(boxes.errors,
                ElementsAre("Файл ключа с именем владельца Бухгалтер не найден !", "Дублирование имени ключа"));
    EXPECT_THAT(savedSignatures(), ElementsAre("Директор|4"));
    const core::SimpleTask settings = saved();
    const core::SimpleRecord& record = settings.record("KeyMP");
    // The record holds cp1251, so the expected folder is converted from the cp866 stored path
    // before comparing.
    const std::string folder = DOS2WIN(platform::storedPath(pki.folder().path("director"))).bytes();
    // The folder is saved with its closing separator, which later lets file names be appended
    // directly. The certificate is saved as a bare name, the bank's and the authority's as full
    // paths.
    EXPECT_EQ(record.asString("KeyPath"), folder + "\\");
    EXPECT_EQ(record.asString("CertFile"), "cert0000.pem");
    EXPECT_EQ(record.asString("BankCert"), folder + "\\cert\\bank.pem");
    EXPECT_EQ(record.asString("CAFile"), folder + "\\ca\\cacert.pem");

    // What was added signs.
    queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n");
    // Any one signature will do for this row, so the single signer saved above is enough to make
    // it Ready.
    queue().row().setStatus(account::QueueStatus::NeedsAnySignature);
    ASSERT_TRUE(queue().updateRecord());
    signAs(kDirector);
    EXPECT_EQ(queue().row().status(), account::QueueStatus::Ready);
}

TEST_F(SettingsDialog, TheKeyFolderTreeOpensAtTheProgramFolderAndGivesTheOneChosenInIt)
{
    // A program folder far down a full folder, which the tree reads only after it shows.
    constexpr int kFoldersBefore = 60;
    const std::string program = folder.path("Банк/Клиент");
    std::filesystem::create_directories(program);
    // The names 1000 to 1059 sort ahead of the Cyrillic name of the program folder and push it
    // down the list.
    for (int i = 0; i < kFoldersBefore; ++i)
        std::filesystem::create_directories(folder.path("Банк/" + std::to_string(1000 + i)));
    // The dialog takes the program folder from here when it opens; the fixture's own folder is put
    // back after open().
    account::setDefaultPath(platform::storedPath(program));

    script.then([](QWidget& dialog) {
        clickButton(dialog, "Добавить подпись");
        EXPECT_EQ(dialog.findChild<QTreeWidget*>()->topLevelItemCount(), 1);
        test::pressKey(Qt::Key_Escape);
    });
    script.then([](QWidget&) { test::typeText("Директор\n"); });
    script.then([&](QWidget& chooser) {
        EXPECT_EQ(test::openedFolder(chooser), QString::fromStdString(program));
        test::saveScreenshot(chooser, "beta-key-folder");
        auto* tree = chooser.findChild<QTreeView*>();
        const auto* model = qobject_cast<const QFileSystemModel*>(tree->model());
        const QModelIndex director = model->index(QString::fromStdString(pki.folder().path("director")));
        // The row has to be scrolled into view first, as the click below is aimed at its rectangle
        // within the viewport.
        tree->scrollTo(director);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualRect(director).center());
        clickButton(chooser, "Выбор");
    });
    open();
    account::setDefaultPath(folder.path());
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(SettingsDialog, ACancelledFolderChoiceTakesTheProgramFolderWithoutACertificate)
{
    // The program folder is set to one that holds the director's key, so the name typed is found
    // there although no folder was chosen.
    const std::string program = pki.folder().path("director");
    account::setDefaultPath(platform::storedPath(program));
    script.then([](QWidget& dialog) {
        clickButton(dialog, "Добавить подпись");
        EXPECT_EQ(dialog.findChild<QTreeWidget*>()->topLevelItemCount(), 1);
        clickButton(dialog, "Запомнить");
    });
    script.then([](QWidget&) { test::typeText("Директор\n"); });
    // Cancelling does not end the adding: the dialog goes on with the program folder.
    script.then([](QWidget& chooser) { clickButton(chooser, "Отмена"); });
    open();
    account::setDefaultPath(folder.path());
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(savedSignatures(), ElementsAre("Директор|8"));
    const core::SimpleTask settings = saved();
    const core::SimpleRecord& record = settings.record("KeyMP");
    const std::string stored = DOS2WIN(platform::storedPath(program)).bytes();
    EXPECT_EQ(record.asString("KeyPath"), stored + "\\");
    // The certificate's file name stays empty, although the bank's certificate path is still
    // filled in from the same folder.
    EXPECT_EQ(record.asString("CertFile"), "");
    EXPECT_EQ(record.asString("BankCert"), stored + "\\cert\\bank.pem");
}

TEST_F(SettingsDialog, DeletingASignatureLeavesNothingOfItShown)
{
    script.then([](QWidget& dialog) {
        clickButton(dialog, "Добавить подпись");
        ASSERT_THAT(test::labelsOf(dialog).toStdString(), HasSubstr("Полное имя\nДиректор"));
        clickButton(dialog, "Удалить подпись");
        EXPECT_THAT(test::labelsOf(dialog).toStdString(), Not(HasSubstr("Директор")));
        // The fields must be emptied as well as the labels, or the deleted signature's data would
        // remain on screen.
        for (const QLineEdit* edit : dialog.findChildren<QLineEdit*>())
            EXPECT_EQ(edit->text(), "");
        EXPECT_FALSE(test::findButton(dialog, "Запрос сертификата")->isEnabled());
        test::saveScreenshot(dialog, "beta-settings-deleted");
        test::pressKey(Qt::Key_Escape);
    });
    nameAndFolder("Директор", pki.folder().path("director"));
    open();
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(SettingsDialog, AFolderWithoutTheBanksCertificateAddsNothing)
{
    // The key and the owner's certificate stay in place, so the missing bank certificate is the
    // one reason for the refusal.
    std::filesystem::remove(pki.folder().path("accountant/cert/bank.pem"));
    script.then([](QWidget& dialog) {
        clickButton(dialog, "Добавить подпись");
        EXPECT_EQ(dialog.findChild<QTreeWidget*>()->topLevelItemCount(), 0);
        // Saving is pressed all the same, which shows that the refused signature does not reach
        // the settings.
        clickButton(dialog, "Запомнить");
    });
    nameAndFolder("Бухгалтер", pki.folder().path("accountant"));
    open();
    EXPECT_THAT(boxes.errors, ElementsAre("Не найден сертификат банка !"));
    EXPECT_THAT(savedSignatures(), IsEmpty());
}

TEST_F(SettingsDialog, CreatesAKeyUnderAPasswordAndQueuesItsRequest)
{
    // This name has to turn up as the organisation in the finished request, converted from cp866
    // to cp1251.
    setSetting("SetPlat", "NAME_PLAT", "ООО \"Ромашка\""_dos);
    script.then([](QWidget& dialog) {
        clickButton(dialog, "Создать ключ");
        clickButton(dialog, "Запомнить");
    });
    // The tabs move through one window: the name, the password and its repetition, then the line
    // break confirms.
    script.then([](QWidget&) { test::typeText("Кассир\tпароль1\tпароль1\n"); });
    script.then([&](QWidget& chooser) {
        chooser.findChild<QLineEdit*>()->setText(QString::fromStdString(pki.folder().path("касса")));
        test::saveScreenshot(chooser, "beta-key-folder");
        clickButton(chooser, "Выбор");
    });
    for (int index = 0; index < kKeystrokes; ++index)
        script.then([](QWidget&) { test::typeText("k"); });
    script.then([](QWidget& form) {
        EXPECT_EQ(form.windowTitle(), "Генерация сертификата");
        EXPECT_THAT(test::labelsOf(form).toStdString(), HasSubstr("Полное имя"));
        // Overwrites the title in the form, so the check at the end can tell that the request
        // takes what the user typed.
        form.findChild<QLineEdit*>("edTitle")->setText("Кассир-операционист");
        test::saveScreenshot(form, "beta-request");
        clickButton(form, "Создать");
    });
    // Agrees to the question whether to make a request; without it the form step above would have
    // no window to handle.
    boxes.answers = {1};
    open();
    EXPECT_THAT(boxes.questions, ElementsAre("Создать запрос на сертификат ?"));
    EXPECT_THAT(boxes.messages, ElementsAre("Запрос на сертификат создан."));
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(savedSignatures(), ElementsAre("Кассир|0"));

    const std::string carrier = platform::storedPath(pki.folder().path("касса")) + "\\";
    // A wrong password is refused as unreadable, which shows both that the key file exists and
    // that it is protected.
    EXPECT_EQ(certs::Keys::loadFile(carrier + "DB\\CRYPT\\ckd.key", "другой"_dos).code(), certs::Code::KeyUnreadable);
    EXPECT_THAT(columnOf("TYPE"), ElementsAre("266"));
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("Запрос на сертификат MESSAGE-PRO от Кассир"));
    ASSERT_TRUE(queue().getFirst());
    // The queue row names the file in the send folder, so this reads the very request that would
    // be sent.
    const auto request = certs::readRequest(folder.read(kSend + queue().row().source()));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->subject.commonName, "Кассир"_win);
    EXPECT_EQ(request->subject.organization, "ООО \"Ромашка\""_win);
    EXPECT_EQ(request->subject.title, "Кассир-операционист"_win);
}

TEST_F(SettingsDialog, SavingNeedsTheRight)
{
    share();
    // With the right to sign alone, the dialog still opens but its save button is disabled.
    setRights(account::Right::Sign);
    script.then([](QWidget& dialog) {
        EXPECT_FALSE(test::findButton(dialog, "Запомнить")->isEnabled());
        test::pressKey(Qt::Key_Escape);
    });
    open();
    EXPECT_THAT(boxes.errors, IsEmpty());
}

}  // namespace
}  // namespace sealbeta
