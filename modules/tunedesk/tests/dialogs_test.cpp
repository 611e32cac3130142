/*
 * Opens the module's dialogs, works them through queued handlers and compares what reached the
 * files with what is expected. A handler given to script.then() serves one window, in the order in
 * which the windows open, so the handler of a nested dialog is queued behind that of its parent.
 * Some tests add a second process or a second table handle as the other workstation. The last test
 * works on PayerBook without a window.
 */
#include "account/auxiliary_bases.h"
#include "account/password.h"
#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "modules/tunedesk/addresses/address_book.h"
#include "modules/tunedesk/bank/bank_dialogs.h"
#include "modules/tunedesk/common/settings.h"
#include "modules/tunedesk/general/general_dialog.h"
#include "modules/tunedesk/payers/payer_book.h"
#include "modules/tunedesk/payers/payer_dialog.h"
#include "modules/tunedesk/update/update_command.h"
#include "tests/support/full_disk.h"
#include "tests/support/qt/windows.h"
#include "tests/support/second_process.h"
#include "tests/support/user/user_folder.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <gmock/gmock.h>

namespace tunedesk {
namespace {

using account::settingText;
using test::clickButton;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The key is the object name of a line edit that the dialog must have, as the result is a
// reference.
QLineEdit& field(QWidget& dialog, const char* key)
{
    return *dialog.findChild<QLineEdit*>(key);
}

void showPage(QWidget& dialog, int index)
{
    dialog.findChild<QTabWidget*>()->setCurrentIndex(index);
}

void save(QWidget& dialog)
{
    clickButton(dialog, "Сохранить");
}

class Dialogs : public testing::Test, protected test::UserFolder {
protected:
    Dialogs()
    {
        // Optional names A from Base, which has it, and B from More, a section that does not exist
        // yet: one component is in use, the other is free.
        writeText(kData + "cv_info.dat", "[Base]\nA = 1.0\n[Optional]\nName = x\nA = [Base]Один\nB = [More]Два\n");
        writeText(kData + "curr.ini",
                  "[Currency]\nCodeISO = USD\nCodeNum = 840\n[Currency]\nCodeISO = AUD\nCodeNum = 36\n");
    }

    void addSettings(const std::string& text)
    {
        // The new login brings the changed file into memory, where the dialogs get their settings.
        writeText(kUser + "zbr.ini", readText(kUser + "zbr.ini") + text);
        logIn();
    }

    /// Of the file, not of what is in memory.
    test::Texts stored(std::string_view section, std::string_view key)
    {
        const auto file = core::SimpleTask::fromText(readText(kUser + "zbr.ini"));
        test::Texts values;
        for (const core::SimpleRecord& record : file.section(section))
            values.push_back(record.asString(key));
        return values;
    }

    test::ModalScript script;
};

TEST_F(Dialogs, OnlySwitchingTheBoxChangesTheSignaturesOfTypes)
{
    // Only the third record may change. Its STAT=8 without spaces shows whether the file was
    // rewritten: saving with the box untouched leaves that text alone, and a click turns it into
    // STAT = 12.
    const std::string others = "[QTYPE]\nTYPE = 1\nTNAME = STAT8\nSTAT = 18\n[QTYPE]\nTYPE = 2\nSTAT = 12\n[QTYPE]\n";
    writeText(kUser + "qtype.dat", others + "STAT=8\n");
    script.then(save);
    editGeneralSettings("");
    EXPECT_EQ(readText(kUser + "qtype.dat"), others + "STAT=8\n");
    EXPECT_THAT(boxes.messages, IsEmpty());

    script.then([](QWidget& dialog) {
        test::findButton(dialog, "Использовать одну подпись для исходящих")->click();
        save(dialog);
    });
    editGeneralSettings("");
    EXPECT_EQ(readText(kUser + "qtype.dat"), others + "STAT = 12\n");
    EXPECT_THAT(boxes.messages, ElementsAre(HasSubstr("перезапустить программу")));
}

TEST_F(Dialogs, GeneralSettingsWriteTheirDefaultsAndRefuseALongPassword)
{
    // Sixteen characters are one too many, so the first save only brings up the message and the
    // dialog stays open for the second.
    script.then([](QWidget& dialog) {
        field(dialog, "Password").setText("0123456789abcdef");
        save(dialog);
        field(dialog, "Password").setText("пароль");
        save(dialog);
    });
    editGeneralSettings("");

    EXPECT_THAT(boxes.errors, ElementsAre(HasSubstr("15")));
    const std::pair<const char*, const char*> expected[] = {
        {"format4", "0"},  {"autoProc", "1"},        {"autoPack", "0"},      {"flagAutoPack", "1"},
        {"AutoComm", "1"}, {"RemindNoSendDoc", "0"}, {"SeansFontSize", "10"}};
    for (const auto& [key, value] : expected)
        EXPECT_THAT(stored("Interface", key), ElementsAre(value)) << key;
    EXPECT_EQ(account::decodePwd(stored("SetMod", "Password").at(0)), "пароль"_dos);

    // A stored value wins over the default: autoPack was written as 0 above and must now stay 1.
    setSetting("Interface", "autoPack", "1");
    script.then(save);
    editGeneralSettings("");
    EXPECT_THAT(stored("Interface", "autoPack"), ElementsAre("1"));
}

TEST_F(Dialogs, TheCryptoModuleIsChosenWithTheArrowsAndNeverByTyping)
{
    writeText(kUser + "codeplug.ini", "[MODULE]\nName = RSA\nFile = sealomega.dll\n"
                                      "[MODULE]\nName = ГОСТ\nFile = sealgamma.dll\n");
    setSetting("Interface", "CODE_DLL", "sealomega.dll");
    script.then([](QWidget& dialog) {
        showPage(dialog, 1);
        auto& modules = *dialog.findChild<QComboBox*>();
        modules.setFocus();
        // Left to itself, a combo box jumps to the entry that starts with the typed letter, and
        // End goes to the last one; here both would choose ГОСТ.
        test::typeText("Г");
        test::pressKey(Qt::Key_End);
        EXPECT_EQ(modules.currentText(), "RSA");
        save(dialog);
    });
    editGeneralSettings("");
    EXPECT_THAT(stored("Interface", "CODE_DLL"), ElementsAre("sealomega.dll"));
}

TEST_F(Dialogs, ComponentsMoveBetweenTheLists)
{
    script.then([](QWidget& dialog) {
        // The first pass puts B to use and the second takes out A. So A leaves Base, B gets a zero
        // version in a new section More, and Optional keeps its three fields.
        for (const char* name : {"otherList", "selList"}) {
            auto* list = dialog.findChild<QListWidget*>(name);
            list->setCurrentRow(0);
            emit list->itemDoubleClicked(list->item(0));
        }
        save(dialog);
    });
    editGeneralSettings("");
    const auto file = core::SimpleTask::fromText(readText(kData + "cv_info.dat"));
    EXPECT_FALSE(file.record("Base").has("A"));
    EXPECT_EQ(file.record("More").asString("B"), "0.00.0000.0000");
    EXPECT_EQ(file.record("Optional").getCount(), 3);
}

TEST_F(Dialogs, TheBankStaysOpenUntilItIsSaved)
{
    script.then([](QWidget& dialog) {
        {
            // The disk is full only inside these braces, so the first save fails and the second
            // succeeds in the same open dialog.
            const test::FullDisk full(0);
            save(dialog);
        }
        // The failed save must not leave the new value in memory either.
        EXPECT_EQ(settingText("SetBank", "NDS"), "");
        save(dialog);
    });
    editBank("");
    EXPECT_THAT(boxes.errors, ElementsAre(HasSubstr("Ошибка записи")));
    EXPECT_THAT(stored("SetBank", "NDS"), ElementsAre("20"));
    EXPECT_THAT(stored("SetBank", "ZSALE_PR"), ElementsAre("50"));
}

TEST_F(Dialogs, NothingIsSavedWithoutTheRight)
{
    const std::string before = readText(kUser + "zbr.ini");
    setRights(account::Right::View);
    for (const auto edit : {editManagingOrganisation, editBank, editGeneralSettings}) {
        script.then([](QWidget& dialog) {
            EXPECT_FALSE(test::findButton(dialog, "Сохранить")->isEnabled());
            // Enter could press a default button, so this tries to save from the keyboard too.
            test::typeText("x\n");
            clickButton(dialog, "Отменить");
        });
        edit("");
    }
    EXPECT_EQ(readText(kUser + "zbr.ini"), before);
}

TEST_F(Dialogs, OnlyOneWorkstationChangesTheSettings)
{
    share();
    writeText(kData + "a.upg", "UPGRADE-SCRIPT \"t\"\n");
    // Holds the lock from signal() until finish() lets it go on, and returns whether it had the
    // lock at all.
    test::SecondProcess other([this](test::Peer& test) {
        logIn();
        const SettingsLock lock;
        test.signal();
        test.await();
        return lock.maySave();
    });
    ASSERT_TRUE(other.await());

    const auto offersSaving = [this](void (*edit)(std::string_view)) {
        bool enabled = false;
        script.then([&](QWidget& dialog) {
            enabled = test::findButton(dialog, "Сохранить")->isEnabled();
            clickButton(dialog, "Отменить");
        });
        edit("");
        return enabled;
    };
    // The lock covers the bank dialog and the update, but not the managing organisation. The two
    // refusals give the two equal messages below, and the script file stays where it is.
    EXPECT_FALSE(offersSaving(editBank));
    EXPECT_TRUE(offersSaving(editManagingOrganisation));
    update("", Report::Outcome);
    EXPECT_TRUE(folder.exists(kData + "a.upg"));
    const char* busy = "Установки редактирует другой пользователь. Вы не сможете сохранить изменения";
    EXPECT_THAT(boxes.errors, ElementsAre(busy, busy));

    EXPECT_TRUE(other.finish());
    EXPECT_TRUE(offersSaving(editBank));
    test::SecondProcess next([this](test::Peer&) { return logIn(), SettingsLock().maySave(); });
    EXPECT_TRUE(next.finish()) << "the dialog has released its lock";
}

TEST_F(Dialogs, AnAddressIsEditedAtOneWorkstationAtATime)
{
    share();
    // A second handle on the table plays the other workstation and holds the record locked while
    // the book opens.
    const auto elsewhere = account::createPostBase();
    elsewhere->field("LOGIN") = "bank";
    ASSERT_TRUE(elsewhere->insertRecord() && elsewhere->lockRecord());

    boxes.answers = {1};
    script.then([&](QWidget& book) {
        clickButton(book, "Удалить (F8)");
        clickButton(book, "Редактировать (F4)");
        // The first editor came up with saving disabled. This update frees the record, so the
        // second editor has to read it anew and lock it for itself.
        elsewhere->field("LOGIN") = "changed";
        EXPECT_TRUE(elsewhere->updateRecord());
        clickButton(book, "Редактировать (F4)");
        EXPECT_TRUE(elsewhere->lockRecord()) << "cancelling has released the record";
        clickButton(book, "Выход");
    });
    script.then([](QWidget& editor) {
        EXPECT_FALSE(test::findButton(editor, "Сохранить")->isEnabled());
        clickButton(editor, "Отменить");
    });
    script.then([&](QWidget& editor) {
        EXPECT_EQ(editor.findChild<QLineEdit*>()->text(), "changed");
        EXPECT_FALSE(elsewhere->lockRecord());
        clickButton(editor, "Отменить");
    });
    editAddressBook("");
    EXPECT_THAT(boxes.errors, ElementsAre(testing::_, "Запись редактирует другой пользователь"));
}

TEST_F(Dialogs, TwoPayersSurviveMovingAndSearching)
{
    addSettings(
        "[SetPlat]\nCode = 0\nNAME_PLAT = Alpha\nn_cli = 11\n[SetPlat]\nCode = 4\nNAME_PLAT = Beta\nn_cli = 22\n"
        "[NumList]\nn_cli = 11\nCode = 0\n[NumList]\nn_cli = 12\nCode = 0\n[NumList]\nn_cli = 22\nCode = 4\n");
    // The 77 is typed before the moves, since leaving a payer must keep it. The search starts at
    // Alpha and finds Beta, number 22. The second F3 needs no handler: it repeats the text without
    // asking, finds no further payer, stays on Beta and gives the message, in which the blanks
    // around the text are gone.
    script.then([](QWidget& dialog) {
        field(dialog, "INN").setText("77");
        clickButton(dialog, "Следующий");
        clickButton(dialog, "Предыдущий");
        test::pressKey(Qt::Key_F3);
        EXPECT_EQ(field(dialog, "n_cli").text(), "22");
        test::showActive(dialog);
        test::pressKey(Qt::Key_F3);
        EXPECT_EQ(field(dialog, "n_cli").text(), "22");
        save(dialog);
    });
    script.then([](QWidget&) { test::typeText(" Bet \n"); });
    editPayers("", PayerPages::Rouble);

    EXPECT_THAT(boxes.messages, ElementsAre(HasSubstr("строка 'Bet',\n не найден")));
    EXPECT_THAT(stored("SetPlat", "INN"), ElementsAre("77", ""));
    // The records may change their order, here from 11, 12, 22, but none is lost.
    EXPECT_THAT(stored("NumList", "n_cli"), ElementsAre("22", "11", "12"));
}

TEST_F(Dialogs, ANumberChosenFromItsListIsStoredOnce)
{
    addSettings("[SetPlat]\nCode = 0\nKPP = 5\n[KPPList]\nKPPList = 7\nCode = 0\n[KPPList]\nKPPList = 6\nCode = 0\n");
    script.then([](QWidget& dialog) {
        field(dialog, "KPP").setFocus();
        // Tab goes to the button beside the field and the space bar presses it, which opens the
        // list of numbers.
        test::typeText("\t ");
        save(dialog);
    });
    script.then([](QWidget& numbers) {
        // The field's 5 is not listed, so it waits in the input and is added. The list sorts to 5,
        // 6, 7; row 1 is 6 and is deleted, which makes 7 row 1. Escape accepts, so 7 goes into the
        // field, while the file keeps the order of adding: 7, 5.
        clickButton(numbers, "Добавить");
        numbers.findChild<QListWidget*>()->setCurrentRow(1);
        clickButton(numbers, "Удалить");
        numbers.findChild<QListWidget*>()->setCurrentRow(1);
        test::pressKey(Qt::Key_Escape);
    });
    editPayers("", PayerPages::Rouble);
    EXPECT_THAT(stored("SetPlat", "KPP"), ElementsAre("7"));
    EXPECT_THAT(stored("KPPList", "KPPList"), ElementsAre("7", "5"));
}

TEST_F(Dialogs, SpecialAccountsAreKeptByCurrency)
{
    addSettings("[SetPlat]\nCode = 0\nINN = longer than its field\nflTypeDoc = visa\nflDateDoc = 01.02.2003\n"
                "[SetVal]\nCode = 0\nSaleACC = 40702999\n"
                "[TransVal]\nTrACC = 407028401\nCode = 0\nValCode = USD\n");
    script.then([](QWidget& dialog) {
        showPage(dialog, 1);
        field(dialog, "TrACC").setFocus();
        field(dialog, "TrACC").selectAll();
        test::typeText("407028402\t");
        dialog.findChild<QWidget*>("Account2")->findChild<QLineEdit*>()->setText("407020361");
        clickButton(dialog, "Добавить счет");
        EXPECT_EQ(field(dialog, "TrACC").text(), "");
        field(dialog, "TrACC").setText("407020362");
        save(dialog);
    });
    editPayers("", PayerPages::Currency);

    EXPECT_THAT(stored("TransVal", "TrACC"), ElementsAre("407028402", "407020362"));
    // The currency follows from digits six to eight of the account: 40702 840 2 gives USD by its
    // code 840, and 40702 036 2 gives AUD, whose code stands in curr.ini as 36, without the zero.
    EXPECT_THAT(stored("TransVal", "ValCode"), ElementsAre("USD", "AUD"));
    EXPECT_THAT(stored("Account2", "ACC_PLAT"), ElementsAre("407020361"));
    // Read from SetVal above, but stored in SaleVal.
    EXPECT_THAT(stored("SaleVal", "SaleACC"), ElementsAre("40702999"));
    EXPECT_THAT(stored("SetVal", "VKOMISS"), ElementsAre("0,0000"));
    EXPECT_THAT(stored("SetPlat", "INN"), ElementsAre("longer than its field"));
    EXPECT_THAT(stored("SetPlat", "flTypeDoc"), ElementsAre("visa"));
    EXPECT_THAT(stored("SetPlat", "flDateDoc"), ElementsAre("01.02.2003"));
}

TEST(PayerBook, DeletesOnlyWhatIsThePayers)
{
    core::SimpleTask settings;
    // An Account record without a value counts as none: values() does not show it, and it is not
    // among the written records.
    settings.setRec("Account");
    PayerBook book(settings);
    EXPECT_THAT(book.values(kRoubleAccounts), IsEmpty());
    book.add(kRoubleAccounts, "first");
    book.addPayer();
    book.add(kRoubleAccounts, "second");
    book.goTo(0);
    // The first call deletes payer 0 with its account. The second finds a single payer, which has
    // to stay, so code 1 and its account remain.
    book.deletePayer();
    book.deletePayer();
    book.writeTo(settings);

    EXPECT_EQ(settings.record("SetPlat").asInt("Code"), 1);
    EXPECT_EQ(settings.section("Account").getCount(), 1);
    EXPECT_EQ(settings.record("Account").asString("ACC_PLAT"), "second");
    EXPECT_EQ(settings.section("DepACC").getCount(), 1);
}

}  // namespace
}  // namespace tunedesk
