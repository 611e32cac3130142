/*
 * Drives the registration task through its real windows. The tests call its exported functions,
 * while steps queued in `script` fill in and close the modal windows as they open. The steps must
 * stand in the order in which the windows appear, and a step must be queued before the call or
 * click that opens its window. What came of it is then read from the error boxes, the queue's
 * columns and the letter in the send folder.
 */
#include "enrol/classic/tests/classic_user.h"

#include "account/user.h"
#include "contracts/classic_request.h"
#include "contracts/document_type.h"
#include "crypto/providers/shared/dialogs/tests/support/opened_folder.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "platform/certs/certs.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "tests/support/folders.h"

#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QTableView>
#include <QToolButton>

namespace enrolclassic {
namespace {

namespace certs = platform::certs;
using test::clickButton;
using test::saveScreenshot;
using testing::ElementsAre;
using testing::IsEmpty;

// The contract carries the function's signature, so a caller gets a typed reference. A function
// that is not found throws with the loader's own message instead of being called through null.
template <class Signature>
Signature& classicEntry(core::Export<Signature> contract)
{
    auto* function = core::getFunction(contracts::classic::kModule, contract);
    if (!function)
        throw std::runtime_error(platform::toUtf8(core::getDLLError()));
    return *function;
}

// Tests address the fields by their place in this list, so a dialog that creates its edits in
// another order breaks them. In the organisation dialog 0 is the name and 1 the account.
QList<QLineEdit*> editsOf(QWidget& dialog)
{
    return dialog.findChildren<QLineEdit*>();
}

void choose(QWidget& dialog, const QString& caption)
{
    for (QRadioButton* button : dialog.findChildren<QRadioButton*>())
        if (button->text() == caption)
            return button->click();
    // Records the failure without leaving the step, so the step can still press the button that
    // closes the dialog.
    ADD_FAILURE() << "no choice " << caption;
}

void clickTool(QWidget& window, const QString& hint)
{
    for (QToolButton* button : window.findChildren<QToolButton*>())
        if (button->toolTip() == hint)
            return button->click();
    ADD_FAILURE() << "no tool " << hint;
}

// Finds the table by its object name "signatures"; the window must keep that name.
const QAbstractItemModel& signaturesOf(QWidget& window)
{
    return *window.findChild<QTableView*>("signatures")->model();
}

// The helpers organisation() and keyFolderDialog() only queue a step. Nothing happens until
// showTask() or a click opens the window.
class RequestWindow : public testing::Test, protected ClassicUser {
protected:
    // EXPECT, because the ASSERT macros return from the function and cannot be used in a
    // constructor.
    RequestWindow() { EXPECT_TRUE(platform::createFolders(platform::storedPath(keyFolder))); }

    // Returns when the task's windows are closed. Without a file name it starts a new letter; with
    // one it is asked to open an existing letter.
    contracts::ShowResult showTask(std::string_view fileName = {})
    {
        return classicEntry(contracts::kShowTask)(contracts::classic::kLetterType, fileName, account::getSendPath(), {},
                                                  false);
    }

    void organisation(const QString& name, const QString& account, const QString& screenshot = {})
    {
        // The texts are captured by value: the step runs after this function has returned.
        script.then([=](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Ввод параметров организации");
            const QList<QLineEdit*> edits = editsOf(dialog);
            edits[0]->setText(name);
            edits[1]->setText(account);
            edits[2]->setText("1234");
            if (!screenshot.isEmpty())
                saveScreenshot(dialog, screenshot);
            clickButton(dialog, "Сохранить");
        });
    }

    void keyFolderDialog(const QString& button)
    {
        script.then([this, button](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Выбор ключей шифрования");
            editsOf(dialog)[0]->setText(QString::fromStdString(keyFolder));
            saveScreenshot(dialog, "classic-key-folder");
            clickButton(dialog, button);
        });
    }

    const std::string keyFolder = pki.folder().path("ключи");
};

TEST_F(RequestWindow, MakesAKeyWithItsRequestAndQueuesTheLetterOfTheOrganisations)
{
    // An account one digit short is refused before the organisation is taken.
    script.then([](QWidget& dialog) {
        editsOf(dialog)[0]->setText("ООО \"Ромашка & Co\" <Север>");
        // Spaces do not count: 5 + 3 + 1 + 10 digits make 19, and the corrected account below has
        // 20.
        editsOf(dialog)[1]->setText("40702 810 0 0000000000");
        clickButton(dialog, "Сохранить");
        // The refusal must leave the dialog open, as the same step goes on to correct the account
        // in it.
        EXPECT_TRUE(dialog.isVisible());
        editsOf(dialog)[1]->setText("40702 810 0 00000000001");
        saveScreenshot(dialog, "classic-organisation");
        clickButton(dialog, "Сохранить");
    });
    keyFolderDialog("Продолжить >>");
    script.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Создать ключ");
        const QList<QLineEdit*> edits = editsOf(dialog);
        edits[0]->setText("Иванов И.И.");
        edits[1]->setText("пароль ключа");
        // Differs from the password only in its last letter.
        edits[2]->setText("пароль ключи");
        clickButton(dialog, "Продолжить >>");
        EXPECT_EQ(edits[1]->text(), "") << "a mistyped repeat empties both";
        edits[1]->setText("пароль ключа");
        edits[2]->setText("пароль ключа");
        saveScreenshot(dialog, "classic-new-key");
        clickButton(dialog, "Продолжить >>");
    });
    // Seventeen steps, one for each keystroke asked for, typing "a" to "q". They stand between the
    // key's dialog and the role, which is asked for once the key is made.
    typeKeystrokes(script);
    script.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Тип подписи клиента");
        EXPECT_TRUE(test::labelsOf(dialog).contains("Иванов И.И."));
        choose(dialog, "Вторая");
        saveScreenshot(dialog, "classic-role");
        clickButton(dialog, "Сохранить");
    });
    script.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Создание запроса на сертификат");
        const QList<QLineEdit*> edits = editsOf(dialog);
        EXPECT_EQ(edits[0]->text(), "RU");
        // The organisation's name arrives here unchanged, with its quotes, ampersand and angle
        // brackets.
        EXPECT_EQ(edits[3]->text(), "ООО \"Ромашка & Co\" <Север>");
        EXPECT_TRUE(edits[6]->isReadOnly());
        EXPECT_EQ(edits[6]->text(), "Иванов И.И.");
        edits[5]->setText("Главный бухгалтер");
        saveScreenshot(dialog, "classic-request");
        clickButton(dialog, "Продолжить >>");
    });
    // This window stays open while its buttons open further dialogs, so their steps are queued
    // from inside this one, each before the click that needs it.
    script.then([this](QWidget& window) {
        EXPECT_EQ(window.windowTitle(), "Параметры запроса на подключение");
        // A second organisation, to which the key is offered but whose role dialog is cancelled.
        organisation("ЗАО Лютик", "40702 810 5 00000000002");
        clickTool(window, "Добавить организацию");
        script.then([](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Добавить подпись");
            choose(dialog, "Из списка");
            saveScreenshot(dialog, "classic-add-signature");
            clickButton(dialog, "Продолжить >>");
        });
        script.then([](QWidget& dialog) { clickButton(dialog, "Отменить"); });
        clickTool(window, "Добавить подпись");
        // The table shows the signatures of the current organisation, now the second one, and the
        // cancelled role has linked nothing to it.
        EXPECT_EQ(signaturesOf(window).rowCount(), 0);

        // It has no signature, so no letter goes until it is deleted again.
        clickButton(window, "Создать запрос");
        EXPECT_EQ(boxes.errors.back(), "Организация 'ЗАО Лютик' не имеет подписей !");
        script.then([](QWidget& box) {
            EXPECT_EQ(box.windowTitle(), "Удаление");
            EXPECT_EQ(test::labelsOf(box), "Удалить запись ?");
            saveScreenshot(box, "classic-delete");
            qobject_cast<QMessageBox*>(&box)->button(QMessageBox::Yes)->click();
        });
        clickTool(window, "Удалить организацию");
        // With the second organisation gone the first is current again, and its one signature is
        // back in the table.
        const QAbstractItemModel& signatures = signaturesOf(window);
        ASSERT_EQ(signatures.rowCount(), 1);
        EXPECT_EQ(signatures.data(signatures.index(0, 0)).toString(), "Иванов И.И.");
        EXPECT_EQ(signatures.data(signatures.index(0, 1)).toString(), "Вторая");
        saveScreenshot(window, "classic-window");
        clickButton(window, "Создать запрос");
    });
    EXPECT_EQ(showTask(), contracts::ShowResult::AsText);

    // Exactly the three errors provoked above, in that order; a further one would fail the test.
    EXPECT_THAT(boxes.errors,
                ElementsAre("Длина счета меньше 20-ти знаков", "Повторный ввод пароля не совпадает с основным.",
                            "Организация 'ЗАО Лютик' не имеет подписей !"));
    EXPECT_TRUE(certs::Keys::loadFile(platform::storedPath(keyFolder) + "/DB\\CRYPT\\ckd.key", "пароль ключа"_dos));

    EXPECT_THAT(columnOf("TYPE"), ElementsAre("102"));
    // The certificate request took the name c00001.req, so the letter is c00002.req and carries
    // the request as an entry under its own name.
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre("c00002.req"));
    core::MemoryDevice letter(folder.read(kSend + "c00002.req"));
    EXPECT_EQ(core::uu_decodeBytes(letter, "letter.msg"), sentForm("one_organisation.xml"));
    const auto request = certs::readRequest(core::uu_decodeBytes(letter, "c00001.req").value_or(""));
    ASSERT_TRUE(request);
    EXPECT_EQ(platform::toUtf8(request->subject.title), "Главный бухгалтер");
}

TEST_F(RequestWindow, EndsWithoutTheWindowWhenTheKeyFolderDialogIsLeft)
{
    organisation("ООО Ромашка", "40702 810 0 00000000001");
    keyFolderDialog("Выход");
    // Leaving the dialog gives the same result as a finished letter; only the empty queue tells
    // the two apart.
    EXPECT_EQ(showTask(), contracts::ShowResult::AsText);
    EXPECT_THAT(columnOf("TYPE"), IsEmpty());
}

TEST_F(RequestWindow, BrowsesForTheKeyFolderFromTheWorkingFolder)
{
    const QString working = QString::fromStdString(pki.folder().path("рабочая/папка"));
    ASSERT_TRUE(platform::createFolders(platform::storedPath(working.toStdString())));
    // The current folder belongs to the whole process, so it is kept here and put back at the end
    // for the tests that follow.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working));

    organisation("ООО Ромашка", "40702 810 0 00000000001");
    script
        .then([](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Выбор ключей шифрования");
            // The click opens the folder chooser and returns when it closes. The second step
            // therefore runs inside this one, and "Выход" is pressed only after Escape has closed
            // the chooser.
            dialog.findChild<QToolButton*>()->click();
            clickButton(dialog, "Выход");
        })
        .then([&](QWidget& chooser) {
            EXPECT_EQ(test::openedFolder(chooser), working);
            saveScreenshot(chooser, "classic-key-folder-tree");
            test::pressKey(Qt::Key_Escape);
        });
    EXPECT_EQ(showTask(), contracts::ShowResult::AsText);
    QDir::setCurrent(before);
}

TEST_F(RequestWindow, OpensNoExistingLetterAndDescribesIt)
{
    EXPECT_EQ(showTask("c00001.req"), contracts::ShowResult::Failed);
    EXPECT_THAT(boxes.errors, ElementsAre("Редактирование данного типа документа не поддерживается."));

    // Nothing in this test makes c00001.req, yet the description comes as one line through the
    // callback.
    test::Texts lines;
    EXPECT_TRUE(classicEntry(contracts::kQuickView)(
        queue(), "c00001.req", false, 0, [&](std::string_view line) { lines.push_back(platform::toUtf8(line)); }));
    EXPECT_THAT(lines, ElementsAre("Запрос на подключение новой организации"));
}

}  // namespace
}  // namespace enrolclassic
