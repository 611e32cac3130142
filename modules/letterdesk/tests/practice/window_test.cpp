// The letter window in the real main window, over the practice installation.

#include "account/auxiliary_bases.h"
#include "account/query_table.h"
#include "account/user.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "platform/os/file_system.h"
#include "platform/printing/pdf_capture.h"
#include "tests/support/pdf/pdf_text.h"
#include "tests/support/program_on_path.h"
#include "tests/support/qt/windows.h"
#include "tests/support/shell/practice.h"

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

    static void receive(const std::string& bytes)
    {
        const std::string folder = account::getRecievePath();
        ASSERT_TRUE(platform::writeFile(folder + "a.ans", "sealed") && platform::writeFile(folder + "_a.ans", bytes));
        ASSERT_TRUE(account::appendTask(folder + "a.ans", kBankLetterType, "Тарифы"_dos, QueueBase::Incoming));
        const account::QueueRow received = row(QueueBase::Incoming);
        received.setDest("_a.ans");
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

}  // namespace
