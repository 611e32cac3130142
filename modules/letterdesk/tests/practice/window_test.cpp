// The letter window in the real main window, over the practice installation.

#include "account/auxiliary_bases.h"
#include "account/query_table.h"
#include "account/user.h"
#include "contracts/table_box.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "platform/os/file_system.h"
#include "platform/printing/pdf_capture.h"
#include "shell/dialogs/messages.h"
#include "shell/login/login.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/pdf/pdf_text.h"
#include "tests/support/program_on_path.h"
#include "tests/support/qt/windows.h"
#include "tests/support/shell/practice.h"
#include "view/document_hooks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <gmock/gmock.h>

namespace {

using account::QueueBase;
using contracts::Command;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kBankLetterType = 3;

std::string block(std::string_view name, std::string_view bytes)
{
    core::MemoryDevice encoded;
    EXPECT_TRUE(core::uu_encodeBytes(encoded, bytes, name));
    return encoded.bytes();
}

QString textOf(QWidget& letter)
{
    return letter.findChild<QPlainTextEdit*>("tletter")->toPlainText();
}

class LetterWindow : public testing::Test {
protected:
    static account::QueueRow row(QueueBase base) { return account::openBase(base)->row(); }

    static void receive(const std::string& bytes, const std::string& name = "a")
    {
        const std::string folder = account::getRecievePath();
        ASSERT_TRUE(platform::writeFile(folder + name + ".ans", "sealed") &&
                    platform::writeFile(folder + '_' + name + ".ans", bytes));
        ASSERT_TRUE(account::appendTask(folder + name + ".ans", kBankLetterType, "Тарифы"_dos, QueueBase::Incoming));
        const account::QueueRow received = row(QueueBase::Incoming);
        received.setDest('_' + name + ".ans");
        received.setDestLength(std::ssize(bytes));
        received.setReadFlag("1");
        ASSERT_TRUE(received.table().updateRecord());
    }

    test::ModalScript::Step chooseFile(std::string_view name) const
    {
        return [path = QString::fromStdString(practice.path(name))](QWidget& dialog) {
            dialog.findChild<QLineEdit*>("fileNameEdit")->setText(path);
            static_cast<QDialog&>(dialog).accept();
        };
    }

    const test::Practice practice;
    test::RunningShell shell{practice};
    test::ModalScript script;
};

TEST_F(LetterWindow, LetterIsWrittenEditedAndOnlyViewed)
{
    practice.write("счет 7.txt", "к оплате");
    shell.select("WORK");
    script
        .then([](QWidget& letter) {
            test::typeText("Добрый день!\nВысылаем счет.");
            letter.findChild<QLineEdit*>("tcomm")->setText("Счет");
            test::clickButton(letter, "Сохранить");
            test::clickButton(letter, "Кому:");
            test::clickButton(letter, "Файл");
            test::saveScreenshot(letter, "letters-outgoing");
            test::clickButton(letter, "Сохранить");
        })
        .answer("Не задан ни один адресат")
        .then([](QWidget& addresses) {
            test::clickButton(addresses, "Добавить");
            test::saveScreenshot(addresses, "letters-addresses");
            test::clickButton(addresses, "OK");
        })
        .then(chooseFile("счет 7.txt"));
    shell.send(Command::Create, "2");

    script.then([](QWidget& letter) {
        EXPECT_EQ(letter.findChild<QLineEdit*>("taddr")->text(), "Учебный банк");
        test::typeText("-");
        test::clickButton(letter, "Сохранить");
    });
    shell.send(Command::Edit);
    EXPECT_EQ(account::openBase(QueueBase::Outgoing)->getRecNum(), 1);
    EXPECT_EQ(platform::readFile(account::getSendPath() + row(QueueBase::Outgoing).source()),
              "@-Учебный банк\n*letter.msg 0\n#счет 7.txt 0\n;Счет\n"_dos +
                  block("letter.msg", "-Добрый день!\nВысылаем счет.\n"_dos) + block("счет 7.txt"_dos, "к оплате"_dos));

    script.then([](QWidget& letter) {
        test::typeText("x");
        EXPECT_EQ(textOf(letter), "-Добрый день!\nВысылаем счет.");
        EXPECT_FALSE(test::findButton(letter, "Сохранить")->isEnabled());
        test::saveScreenshot(*letter.parentWidget(), "letters-list");
        test::pressKey(Qt::Key_Escape);
    });
    shell.send(Command::View);
}

TEST_F(LetterWindow, BankLetterIsReadRecodedPrintedAndCopied)
{
    const std::string text = "┌───────┐\n│ Тариф │`скрыто`\n└───────┘\n"_dos + "Привет"_win.bytes() + '\n';
    receive("@+bank\n*letter.msg 0\n#..\\rates.txt 0\n#x.ini 8\n;Тарифы\n"_dos + block("letter.msg", text) +
            block("rates.txt", "1%") + block("x.ini", "new"));
    shell.select("CODE");
    EXPECT_TRUE(test::waitUntil([&] { return platform::isFile(practice.storedPath("DATA/x.ini")); }));

    const printing::PdfCapture capture(practice.path("letter.pdf"));
    script
        .then([](QWidget& letter) {
            EXPECT_THAT(textOf(letter).toStdString(), HasSubstr("│ Тариф │\n└"));
            test::clickButton(letter, "Печатать");

            QTimer::singleShot(0, [] {
                ASSERT_TRUE(test::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
                for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Down, Qt::Key_Return})
                    QTest::keyClick(QApplication::activePopupWidget(), key);
            });
            test::saveScreenshot(letter, "letters-incoming");
            test::findButton(letter, "Кодировка")->click();
            EXPECT_THAT(textOf(letter).toStdString(), testing::EndsWith("Привет"));

            auto* files = letter.findChild<QListWidget*>("tlist");
            files->setCurrentRow(0);
            Q_EMIT files->itemDoubleClicked(files->item(0));
            test::pressKey(Qt::Key_Escape);
        })
        .answer("Документ напечатан")
        .then([this](QWidget& dialog) {
            EXPECT_EQ(dialog.findChild<QLineEdit*>("fileNameEdit")->text(), "rates.txt");
            chooseFile("copy.txt")(dialog);
        })
        .answer("Файл сохранен");
    shell.send(Command::View);

    EXPECT_THAT(test::pdfTexts(capture.file()), ElementsAre(HasSubstr("Тариф")));
    EXPECT_EQ(platform::readFile(practice.storedPath("copy.txt")), "1%");
    EXPECT_FALSE(row(QueueBase::Incoming).isUnread());
}

TEST_F(LetterWindow, AnAttachmentIsCopiedAndOpenedOrTheUserIsToldThatItWasNot)
{
    receive("@+bank\n*letter.msg 0\n#rates.txt 0\n;Тарифы\n"_dos + block("letter.msg", "Тарифы\n"_dos) +
            block("rates.txt", "1%"));
    shell.select("CODE");
    const struct {
        std::string_view opener;
        const char* copy;
        bool opened;
    } cases[] = {
        {"exit 3", "не открыт.txt", false},  // no program for the type
        {R"sh(test "$(cat "$1")" = "1%")sh", "открыт.txt", true},
    };
    for (const auto& [opener, copy, opened] : cases) {
        const test::ProgramOnPath standIn("xdg-open", opener);
        script
            .then([](QWidget& letter) {
                auto* files = letter.findChild<QListWidget*>("tlist");
                files->setCurrentRow(0);
                QTimer::singleShot(0, [] {
                    ASSERT_TRUE(test::waitUntil([] { return QApplication::activePopupWidget() != nullptr; }));
                    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Return})
                        QTest::keyClick(QApplication::activePopupWidget(), key);
                });
                const QPoint place = files->visualItemRect(files->item(0)).center();
                QContextMenuEvent click(QContextMenuEvent::Mouse, place, files->viewport()->mapToGlobal(place));
                QApplication::sendEvent(files->viewport(), &click);
                test::pressKey(Qt::Key_Escape);
            })
            .then(chooseFile(copy));
        if (!opened)
            script.answer(QString::fromStdString("Не удалось открыть файл " + practice.path(copy)));
        shell.send(Command::View);
        EXPECT_EQ(platform::readFile(practice.storedPath(copy)), "1%") << opener;
    }
}

TEST_F(LetterWindow, OnlyALetterThatWasPrintedIsRead)
{
    const std::string letter = "@+bank\n*letter.msg 0\n;Тарифы\n"_dos + block("letter.msg", "Тарифы на 2027 год"_dos);
    const auto receipts = [] { return account::openRiBase()->getRecNum(); };
    const printing::PdfCapture capture(practice.path("letter.pdf"));
    receive(letter.substr(0, letter.size() - 10));
    shell.select("CODE");
    script.answer("Ошибка чтения запроса");
    shell.send(Command::Print);
    EXPECT_TRUE(row(QueueBase::Incoming).isUnread());
    EXPECT_EQ(receipts(), 0);

    ASSERT_TRUE(platform::writeFile(account::getRecievePath() + "_a.ans", letter));
    shell.send(Command::Print);
    EXPECT_THAT(test::pdfTexts(capture.file()), ElementsAre(HasSubstr("Тарифы на 2027 год")));
    EXPECT_FALSE(row(QueueBase::Incoming).isUnread());
    EXPECT_EQ(receipts(), 1);
}

// All of the marked letters are deleted while the cursor stays on another, so the pane never reads again the one
// whose install a stop cut short: its deletion alone must leave DATA with all of its updates or none.
TEST_F(LetterWindow, ALetterDeletedAfterAStoppedInstallLeavesAllOfItsUpdatesOrNone)
{
    const std::string names[] = {"x.ini", "y.ini", "z.upg"};
    const std::string upgrade = "UPGRADE-SCRIPT \"t\"\r\n";
    const std::string updates = "@+bank\n#x.ini 8\n#y.ini 8\n#z.upg 8\n;Тарифы\n"_dos + block("x.ini", "new") +
                                block("y.ini", "new") + block("z.upg", upgrade);
    const auto data = [&] {
        std::string files;
        for (const std::string& name : names)
            files += platform::readFile(account::remakePath("DATA\\" + name)).value_or("-") + '|';
        return files;
    };
    const auto leftovers = [] {
        std::size_t count = 0;
        for (const char* mask : {"u*.jnl", "u*.n*", "u*.o*"})
            count += platform::listFolder(account::remakePath("DATA\\"), mask).size();
        return count;
    };
    const std::string before = "old|old|-|";
    const std::string after = "new|new|" + upgrade + '|';

    const int points = test::runAtEachKillPoint({
        .prepare =
            [&] {
                for (const char* name : {"x.ini", "y.ini"})
                    ASSERT_TRUE(platform::writeFile(account::remakePath(std::string("DATA\\") + name), "old"));
                platform::removeFile(account::remakePath("DATA\\z.upg"));
                receive(updates, "u");
                receive("@+bank\n*letter.msg 0\n;Тарифы\n"_dos + block("letter.msg", "Тарифы\n"_dos), "p");
                shell.select("WORK");
                shell.select("CODE");
                ASSERT_EQ(data(), before);
                // The keys go to the list, without a click that would move its cursor.
                for (QWidget* child : shell.window().tablePanel->findChildren<QWidget*>()) {
                    if (dynamic_cast<contracts::TableBox*>(child) && child->isVisible())
                        child->setFocus();
                }
            },
        .run =
            [&](int killAt) {
                // Another workstation, which opens the data afresh and paints nothing: a forked process has none of
                // the painter's threads.
                shell::installConsoleMessages();
                for (QWidget* window : QApplication::topLevelWidgets())
                    window->hide();
                shell::closeData();
                EXPECT_TRUE(shell::logIn(shell::kDefaultProfile, test::Practice::administrator()));
                account::QueryTable& incoming = *account::openBase(QueueBase::Incoming);
                EXPECT_TRUE(incoming.getFirst());
                auto* quickView = core::getFunction(wxf::servingLibrary(kBankLetterType, true), wxf::kQuickView);
                test::dieAtFileEvent(killAt);
                quickView(incoming, account::getRecievePath() + "_u.ans", true, 1, [](std::string_view) {});
                EXPECT_EQ(data(), after);
                return true;
            },
        .check =
            [&](bool) {
                script.answer("Вы хотите удалить", "Да");
                test::pressKey(Qt::Key_A, Qt::ControlModifier);
                shell.send(Command::Delete);
                EXPECT_FALSE(platform::exists(account::getRecievePath() + "_u.ans"));
                const std::string left = data();
                EXPECT_TRUE(left == before || left == after) << left;
                EXPECT_EQ(leftovers(), 0) << left;
            },
    });
    EXPECT_GT(points, 8);
}

}  // namespace
