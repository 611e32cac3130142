// The import screen in the real program, with the practice installation's plug-ins.

#include "account/user.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_system.h"
#include "platform/os/stable_hash.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/qt/windows.h"
#include "tests/support/shell/practice.h"
#include "tests/support/user/user_folder.h"

#include <fmt/core.h>
#include <gmock/gmock.h>

#include <QApplication>
#include <QLabel>
#include <QPixmap>
#include <QRegularExpression>
#include <QScreen>

#include <filesystem>
#include <fstream>

namespace {

using contracts::Command;
using test::UserFolder;
using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// Tests prepare the folder behind practice_, start() brings up the shell on it, and import() runs
// the plug-in through its settings dialog. The outcome is read from boxes_, from the table columns
// in UserFolder and from the files in the send folder.
class ImportScreen : public testing::Test {
protected:
    void start(const shell::Credentials& person = test::Practice::administrator())
    {
        shell_.emplace(practice_, person);
        boxes_.install();
        shell_->select("IMPORT");
    }

    void runPlugin(Command command, const QString& button)
    {
        // The answer is laid down before the command goes out, because send() does not come back
        // until the dialog has been closed.
        test::ModalScript script;
        script.then([&](QWidget& settings) {
            test::saveScreenshot(settings, "import-plugin");
            test::clickButton(settings, button);
        });
        shell_->send(command, "text");
    }

    void import() { runPlugin(Command::Import, "Импорт"); }

    // Members are destroyed from the last to the first, so the shell ends while its message boxes
    // and its folder still exist.
    test::Practice practice_;
    test::MessageBoxes boxes_;
    std::optional<test::RunningShell> shell_;
};

TEST_F(ImportScreen, ImportsTheSampleAndReportsOnEveryOrder)
{
    start();
    import();
    EXPECT_THAT(boxes_.errors, IsEmpty());
    // A repaired order counts as passed: the report below names two orders with remarks, 102 and
    // 103, but only one of the three is held at 100.
    EXPECT_THAT(UserFolder::columnOf("STAT"), ElementsAre("12", "12", "100"));
    test::saveScreenshot(shell_->window(), "import-screen");
    EXPECT_THAT(boxes_.viewedFiles,
                ElementsAre(AllOf(HasSubstr("Проверено документов: 3 на сумму 52,450.50"),
                                  HasSubstr("102 │          3,250=50 │ Из счета получателя убраны пробелы."),
                                  HasSubstr("103 │          1,200=00 │ Счет получателя не подходит"))));

    // An order line as the other tests write it has no field for these two values, so the import
    // itself must add them to the document.
    core::SimpleTask first;
    ASSERT_TRUE(first.readFile(account::getSendPath() + UserFolder::columnOf("SOURCE").at(0)));
    EXPECT_EQ(first.record("PAYMENT").asString("PAYEE_CORR"), "30101810500000000702");
    EXPECT_EQ(platform::toUtf8(first.record("PAYMENT").asString("PAYEE_BANK")), "ПАО \"Озерный банк\", г. Заозерск");

    shell_->send(Command::MoveToPreparation);
    // The command turns the 100 into 12 and leaves the two that had 12 already.
    EXPECT_THAT(UserFolder::columnOf("STAT"), ElementsAre("12", "12", "12"));
}

TEST_F(ImportScreen, AnExportedOrderCanBeImportedAgain)
{
    // Several edge cases in one line: quotes in the name, leading zeros, an empty sixth field, and
    // a semicolon inside the ninth and last field, which must not be split off as a tenth.
    const std::string line = "7;15.05.2026;0.05;ООО \"Тихая гавань\";0000555122;;40702810900000055501;049999702;a; b";
    ASSERT_TRUE(platform::writeFile(practice_.storedPath("DATA/orders.txt"), line));
    start();
    import();
    shell_->select("WORK");
    runPlugin(Command::Export, "Экспорт");
    EXPECT_THAT(boxes_.errors, IsEmpty());
    // The source has no line end, so the CR LF is what the export adds. A missing file reads as
    // empty text and fails the comparison instead of throwing.
    EXPECT_EQ(platform::toUtf8(platform::readFile(practice_.storedPath("export.txt")).value_or("")), line + "\r\n");
}

TEST_F(ImportScreen, ADamagedFileChangesNothing)
{
    start();
    // A sound first line shows that the whole file is refused: if lines were taken one by one,
    // this one would leave a document behind.
    const std::string good = "1;15.05.2026;5;A;;;1;2;text\n";
    for (const std::string& bad : {std::string("2;15.05.2026;1.234;A;;;1;2;text"), std::string("2;15.05.2026;5"),
                                   std::string(70000, ';'), std::string("2;15.05.2026;-5;A;;;1;2;text")}) {
        boxes_.clear();
        practice_.write("DATA/orders.txt", good + bad);
        import();
        EXPECT_THAT(boxes_.errors, ElementsAre(HasSubstr("Ошибка в строке 2")));
    }
    EXPECT_THAT(UserFolder::columnOf("STAT"), IsEmpty());
}

TEST_F(ImportScreen, ReadsEachLineInItsOwnCodePageAndRefusesAFileWithALineInNeither)
{
    const std::string order = "7;15.05.2026;0.05;ООО \"Тихая гавань\";0000555122;;40702810900000055501;049999702;a; b";
    const std::string dos = platform::dosFromUtf8(order);
    const std::string windows = platform::winFromUtf8(order).bytes();
    const std::string orders = practice_.storedPath("DATA/orders.txt");
    start();
    // A DOS line and a UTF-8 line share one file, so a code page chosen once for the whole file
    // would spoil one of them.
    ASSERT_TRUE(platform::writeFile(orders, dos + "\r\n" + order + "\n"));
    import();
    EXPECT_THAT(boxes_.errors, IsEmpty());
    // No documents at all would let this loop pass; the size check at the end of the test rules
    // that out.
    for (const std::string& name : UserFolder::columnOf("SOURCE")) {
        core::SimpleTask document;
        ASSERT_TRUE(document.readFile(account::getSendPath() + name));
        EXPECT_EQ(platform::toUtf8(document.record("PAYMENT").asString("PAYEE")), "ООО \"Тихая гавань\"");
    }

    for (const std::string& text : {dos + "\r\n" + windows + "\r\n", order + "\n" + windows + "\n" + order}) {
        boxes_.clear();
        ASSERT_TRUE(platform::writeFile(orders, text));
        import();
        EXPECT_THAT(boxes_.errors, ElementsAre(HasSubstr("Ошибка в строке 2 файла импорта: текст не в кодировке")));
    }
    EXPECT_EQ(UserFolder::columnOf("STAT").size(), 2U);
}

TEST_F(ImportScreen, AFileThatChangesWhileItIsReadIsRefusedWhole)
{
    // Longer than the plug-in reads at a time, so that most of it is read after the first order is written.
    constexpr int kOrders = 400;
    const std::string order =
        "7;15.05.2026;0.05;ООО \"Тихая гавань\";0000555122;;40702810900000055501;049999702;a; b\r\n";
    std::string text;
    for (int number = 0; number < kOrders; ++number)
        text += order;
    const std::string orders = practice_.storedPath("DATA/orders.txt");
    const std::filesystem::path real = practice_.path("DATA/orders.txt");
    const struct {
        const char* what;
        std::function<void()> change;
        const char* error;
    } cases[] = {
        {"cut short",
         [&] {
             std::error_code error;
             // Half of 400 equal lines is exactly 200 whole ones, so the cut breaks no line and
             // the error must come from the missing rest.
             std::filesystem::resize_file(real, order.size() * kOrders / 2, error);
             EXPECT_FALSE(error) << error.message();
         },
         "Не удалось прочитать файл"},
        // In place, as another program writing into the open file would: cp1251's capitals, which make the last line
        // neither cp866 nor UTF-8.
        {"its last line made unreadable",
         [&] {
             // Opening for reading and writing keeps the content; opening for writing alone would
             // empty the file.
             std::fstream file(real, std::ios::in | std::ios::out | std::ios::binary);
             // The text ends in a blank, b, CR and LF. Four bytes back is the blank, so the two
             // new bytes replace the blank and the b, and the line end stays: the line is still
             // number 400.
             file.seekp(static_cast<std::streamoff>(text.size() - 4));
             file.write("\xC0\xC1", 2);
         },
         "Ошибка в строке 400 файла импорта: текст не в кодировке"},
    };
    start();
    for (const auto& [what, changeFile, error] : cases) {
        const std::function<void()>& change = changeFile;  // clang 14 captures no structured binding
        ASSERT_TRUE(platform::writeFile(orders, text));
        boxes_.clear();
        // The plug-in writes each order to its result in the user folder as it reads it; at its first the file
        // changes, before the next call.
        bool armed = false;
        {
            const test::FileEventWatch watch([&](const test::FileEvent& event, long) {
                // The folder and the section name pick out the write of an order's result from
                // other file traffic, and armed lets only the first such write set the pause.
                if (!armed && event.call == test::FileCall::Write &&
                    event.path.find("/USERS/DEFAULT/") != std::string::npos &&
                    event.bytes.find("[PAYMENT]") != std::string_view::npos) {
                    armed = true;
                    test::pauseAtFileEvent(1, change);
                }
            });
            import();
        }
        // A pause left over from this case must not strike in the next.
        test::clearFileFaults();
        EXPECT_TRUE(armed) << what;
        EXPECT_THAT(boxes_.errors, ElementsAre(HasSubstr(error))) << what;
        // At least one order had reached the result before the change, yet none may show up in the
        // table.
        EXPECT_THAT(UserFolder::columnOf("STAT"), IsEmpty()) << what;
    }
}

// The unfinished import is staged: a whole one is run, then a batch file without its end is put
// beside its documents, and the shell is started anew.
TEST_F(ImportScreen, TheNextStartTakesBackAnImportThatDidNotEnd)
{
    start();
    import();
    const test::Texts sources = UserFolder::columnOf("SOURCE");
    ASSERT_EQ(sources.size(), 3U);

    // What an import stopped before its end leaves (docs/formats/import.md): the documents are queued, and the batch
    // file names each of them but has no END line.
    std::string batch =
        fmt::format("FILE {} 0 0 0 {}\n", UserFolder::columnOf("TYPE").at(0), practice_.storedPath("DATA/orders.txt"));
    for (const std::string& name : sources) {
        // The entry carries the size and the hash of the document as it now lies in the send
        // folder, the hash as 16 hex digits with leading zeros.
        const std::string bytes = platform::readFile(account::getSendPath() + name).value();
        batch += fmt::format("DOC {} {} {:016x}\n", name, bytes.size(), platform::stableHash(bytes));
    }
    const std::string batchFile = practice_.storedPath("DATA/USERS/DEFAULT/import.job");
    ASSERT_TRUE(platform::writeFile(batchFile, batch));
    shell_.reset();

    start();
    EXPECT_THAT(UserFolder::columnOf("STAT"), IsEmpty());
    // The document files must go as well as their table rows.
    EXPECT_THAT(platform::listFolder(account::getSendPath(), "*.req"), IsEmpty());
    EXPECT_FALSE(platform::exists(batchFile));
    import();
    // Three and not six, since nothing of the first import is left.
    EXPECT_EQ(UserFolder::columnOf("STAT").size(), 3U);
}

TEST_F(ImportScreen, WithAModeOnlyEditingMovesADocumentOn)
{
    practice_.configure("Import", "mode", "1");
    start();
    import();
    shell_->send(Command::Import, "no such plug-in");
    shell_->send(Command::MoveToPreparation);
    EXPECT_EQ(test::findButton(shell_->window(), "На подпись"), nullptr);
    // In the first test MoveToPreparation turned the 100 into 12; with mode 1 it must leave it
    // alone.
    EXPECT_THAT(UserFolder::columnOf("STAT"), ElementsAre("12", "12", "100"));
}

TEST_F(ImportScreen, TheImportAtStartTellsItsTroublesOnlyToTheLog)
{
    const std::string plugins = practice_.storedPath("DATA/USERS/DEFAULT/plugin.ini");
    std::string list = platform::readFile(plugins).value();
    // The 9 is the length of "Flags = 2". With 6 instead, the plug-in imports during the start,
    // without any command. Were the text not found, replace() would throw and the test would fail
    // here.
    ASSERT_TRUE(platform::writeFile(plugins, list.replace(list.find("Flags = 2"), 9, "Flags = 6")));
    ASSERT_TRUE(platform::removeFile(practice_.storedPath("DATA/ctrl_imp.plg")));
    {
        test::ModalScript script;
        script.answer("Импорт завершен");
        // The import runs while the shell is being built, so the script has to be ready
        // beforehand; start() would install boxes_ only afterwards.
        shell_.emplace(practice_);
    }
    // Without the control module no order passes: even the two that get 12 in the first test get
    // 100.
    EXPECT_THAT(UserFolder::columnOf("STAT"), ElementsAre("100", "100", "100"));
    EXPECT_THAT(platform::toUtf8(platform::readFile(practice_.storedPath("import.log")).value_or("")),
                HasSubstr("Поручения из текстового файла:\tОшибка загрузки модуля 'data\\ctrl_imp.plg'"));
}

/// What the wait box showed once it counted half of the documents, and whether its text fitted.
struct WaitBoxSeen {
    QString text;
    bool fits = false;
    QPixmap box;
    QPixmap screen;  ///< All that the user sees, where the platform can grab it.
};

// File events serve as the clock. The work does not return until the import is over, so the wait
// box is looked at from inside it, whenever the program touches a file.
WaitBoxSeen waitBoxWhile(const QString& caption, int half, const std::function<void()>& work)
{
    // The caption is escaped because its dots would otherwise match any character.
    const QRegularExpression countLine("^" + QRegularExpression::escape(caption) +
                                       "\nИмпортировано документов: (\\d+)$");
    WaitBoxSeen seen;
    const test::FileEventWatch watch([&](const test::FileEvent&, long) {
        // The first picture is kept: a box that is no longer null also marks the search as done.
        if (!seen.box.isNull())
            return;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* label = window->objectName() == "WaitMsg" ? window->findChild<QLabel*>() : nullptr;
            const QRegularExpressionMatch match = label ? countLine.match(label->text()) : QRegularExpressionMatch();
            // The count may have passed the half between two file events, so an exact match could
            // be missed.
            if (match.hasMatch() && match.captured(1).toInt() >= half) {
                seen.text = label->text();
                // heightForWidth() is the height that the wrapped text needs at the label's
                // present width. A text that needs 48 pixels fits a label 48 high but is cut off
                // in one of 40, and the label must also lie wholly inside the window.
                seen.fits = window->isVisible() && label->height() >= label->heightForWidth(label->width()) &&
                            window->rect().contains(label->geometry());
                seen.box = window->grab();
                seen.screen = window->screen()->grabWindow(0);
            }
        }
    });
    work();
    return seen;
}

// Half-way through a long import, at start and by hand, the wait box counts the documents, and its text fits.
TEST_F(ImportScreen, ALongImportCountsItsDocumentsInTheWaitBox)
{
    constexpr int kOrders = 1000;
    std::string orders;
    for (int number = 1; number <= kOrders; ++number)
        orders += fmt::format("{};15.05.2026;100.00;ООО \"Тихая гавань\";0000555122;000001001;40702810900000055501;"
                              "049999702;Аренда офиса за май по договору N {}\n",
                              number, number);
    practice_.write("DATA/orders.txt", orders);
    practice_.configure("Import", "controlPP", "0");  // the report of a thousand orders is not what is looked at here
    const std::string plugins = practice_.storedPath("DATA/USERS/DEFAULT/plugin.ini");
    const std::string list = platform::readFile(plugins).value();
    std::string atStart = list;
    ASSERT_TRUE(platform::writeFile(plugins, atStart.replace(atStart.find("Flags = 2"), 9, "Flags = 6")));

    const WaitBoxSeen automatic = waitBoxWhile("Автоматический импорт документов ...", kOrders / 2, [&] {
        test::ModalScript script;
        script.answer("Импорт завершен");
        shell_.emplace(practice_);
    });
    shell_->select("IMPORT");
    // With the old flags back, the import by hand runs under the usual settings.
    ASSERT_TRUE(platform::writeFile(plugins, list));
    const WaitBoxSeen byHand = waitBoxWhile("Подождите, идет импорт...", kOrders / 2, [&] {
        test::ModalScript script;
        script.then([](QWidget& settings) { test::clickButton(settings, "Импорт"); }).answer("Импорт завершен");
        shell_->send(Command::Import, "text");
    });

    for (const auto& [seen, name] : {std::pair(&automatic, "import-counting-at-start"), {&byHand, "import-counting"}}) {
        ASSERT_FALSE(seen->box.isNull()) << name << ": no count of half the documents was shown";
        EXPECT_TRUE(seen->fits) << seen->text.toStdString();
        if (const QString folder = qEnvironmentVariable("DESK_SCREENSHOTS"); !folder.isEmpty()) {
            EXPECT_TRUE(seen->box.save(folder + "/" + name + ".png"));
            if (!seen->screen.isNull()) {
                EXPECT_TRUE(seen->screen.save(folder + "/" + name + "-screen.png"));
            }
        }
    }
    // The same file went in twice, at start and by hand, and repeated orders are not dropped: 2 *
    // 1000 = 2000 documents.
    EXPECT_EQ(UserFolder::columnOf("STAT").size(), static_cast<std::size_t>(2 * kOrders));
}

TEST_F(ImportScreen, NeedsTheRights)
{
    start(practice_.addPerson({"clerk", "secret"}, account::Right::View | account::Right::Delete));
    // Sent directly and not through runPlugin(), whose script waits for a settings dialog that
    // this person must not get.
    shell_->send(Command::Import, "text");
    shell_->send(Command::Delete);
    // The two commands must bring two boxes in all; whether they come as errors or as messages is
    // left open.
    EXPECT_EQ(boxes_.errors.size() + boxes_.messages.size(), 2U);
    EXPECT_THAT(UserFolder::columnOf("STAT"), IsEmpty());
}

}  // namespace
