/*
 * Opens the shell's message boxes, wait window, search prompt and information windows, and checks
 * what they show and return. A modal window holds up the call that opened it, so a test first
 * queues steps in script, in the order in which the windows will appear, and then makes the call.
 * The wait window is not modal and is looked up among the top-level widgets instead. Most tests
 * log in to the practice installation first, after writing the files the window will read.
 */
#include "account/query_table.h"
#include "account/queue_bases.h"
#include "account/queue_row.h"
#include "account/user.h"
#include "contracts/shell_services.h"
#include "shell/tests/fixture.h"
#include "view/messages.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QScreen>
#include <QTableWidget>
#include <atomic>
#include <thread>

namespace shell {
namespace {

using testing::ElementsAre;

class Dialogs : public ShellTest {
protected:
    // Joins the two columns of a row with a bar, so a heading without a value reads as "Система|"
    // and a blank spacer row as "|". The window must hold a table, and a row with a first item
    // must have a second one too, as neither is checked.
    static QStringList rowsOf(const QWidget& window)
    {
        const auto* list = window.findChild<QTableWidget*>();
        QStringList rows;
        for (int row = 0; row < list->rowCount(); ++row)
            rows << (list->item(row, 0) ? list->item(row, 0)->text() + '|' + list->item(row, 1)->text() : "");
        return rows;
    }

    // Collects the text of every top-level widget named WaitMsg, so a second wait window would add
    // a second entry. Visibility is not looked at: a window that was hidden but not destroyed
    // would still be listed.
    static QStringList waitTexts()
    {
        QStringList texts;
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() == "WaitMsg")
                texts << test::labelsOf(*window).trimmed();
        }
        return texts;
    }
};

TEST_F(Dialogs, BoxesShowPlainTextWhicheverThreadAsks)
{
    const test::LoggedIn session(practice);
    script
        .then([](QWidget& box) {
            EXPECT_EQ(box.windowTitle(), "Подтверждение");
            EXPECT_EQ(dynamic_cast<QMessageBox&>(box).textFormat(), Qt::PlainText);
            test::clickButton(box, "Да");
        })
        .then([](QWidget&) { test::pressKey(Qt::Key_Escape); });

    // The start value -1 is neither answer, so the wait can end only when the worker has received
    // its 1. Qt widgets belong to the GUI thread, which is why this thread waits in waitUntil and
    // does not join the worker straight away.
    std::atomic<int> answer = -1;
    const std::jthread worker([&] { answer = wxf::wxfAnswerMessage("<b>Да?</b>"_dos); });
    EXPECT_TRUE(test::waitUntil([&] { return answer == 1; }));
    // Escape on a question counts as no.
    EXPECT_EQ(wxf::wxfAnswerMessage("Еще?"_dos), 0);
}

TEST_F(Dialogs, ThereIsOneWaitWindow)
{
    const test::LoggedIn session(practice);
    // Closing when no wait window has been opened must do no harm.
    wxf::wxfCloseMessage();
    wxf::wxfOpenMessage("Раз"_dos);
    wxf::wxfOpenMessage("Два"_dos);
    EXPECT_THAT(waitTexts(), ElementsAre("Два"));
    wxf::wxfCloseMessage();
    EXPECT_THAT(waitTexts(), testing::IsEmpty());
}

TEST_F(Dialogs, TheWaitWindowOpensInTheMiddleOfTheScreenWhateverItsText)
{
    const test::LoggedIn session(practice);
    // ASSERT_NE needs a function that returns void, and when it fails it leaves this lambda, not
    // the whole test.
    const auto expectCentred = [](std::string_view why) {
        QWidget* wait = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->objectName() == "WaitMsg")
                wait = window;
        ASSERT_NE(wait, nullptr);
        // QRect::center rounds to whole pixels, so the centres are taken from QRectF. The
        // Manhattan length adds both directions: half a pixel across and half a pixel down give
        // 0.5 + 0.5 = 1, which still passes.
        const QPointF offset =
            QRectF(wait->frameGeometry()).center() - QRectF(wait->screen()->availableGeometry()).center();
        EXPECT_LE(offset.manhattanLength(), 1) << why << ": " << offset.x() << " " << offset.y();
        // A window lower than its size hint would cut off part of the text.
        EXPECT_GE(wait->height(), wait->sizeHint().height()) << why;
        // Its edge stands out from its inside, framed by the platform or not.
        const QImage drawn = wait->grab().toImage();
        EXPECT_NE(drawn.pixelColor(0, drawn.height() / 2), drawn.pixelColor(drawn.width() / 2, 2)) << why;
        test::saveScreenshot(*wait, "shell-wait-window");
    };
    wxf::wxfOpenMessage("Подождите немного"_dos);
    expectCentred("opened");
    // A longer text over the open window makes it larger.
    wxf::wxfOpenMessage("Подождите немного: идет прием ответов из банка, расшифровка и проверка подписей "
                        "каждого из них, затем их запись в очередь принятых документов"_dos);
    expectCentred("with a longer text");
    wxf::wxfCloseMessage();
}

TEST_F(Dialogs, TheSearchTextGoesOnFromItsFirstLetter)
{
    // The prompt opens with Б in the field and the cursor behind it, so typing анк makes Банк.
    // Were the letter selected, the typing would replace it. The second argument completes the
    // window title.
    script.then([](QWidget& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Поиск шаблона");
        test::typeText("анк\n");
    });
    EXPECT_EQ(service(contracts::kInputSearchName)(" Б"_win, " шаблона"_win), "Банк"_win);

    // Confirming nothing but spaces counts as no search at all, not as a search for spaces.
    script.then([](QWidget&) { test::typeText("  \n"); });
    EXPECT_EQ(service(contracts::kInputSearch)({}), std::nullopt);
}

TEST_F(Dialogs, DocumentInformationNamesThePersonOfEachStage)
{
    practice.addPerson({"Анна"_dos, ""}, account::Right::Sign);
    const test::LoggedIn session(practice);
    core::DTable& queue = *account::openBase(account::QueueBase::Outgoing);
    const account::QueueRow row(queue);
    // makeCodeLine gets a row and a stage but no person, so the current person has to be switched
    // before the stamp is made.
    const auto stamp = [&](account::Stage stage, std::int16_t person) {
        account::setUserRights(person, account::Right::Administrator);
        account::makeCodeLine(queue, stage);
    };
    // Queues the check first and opens the window after that, since kShowDocInfo comes back when
    // the step's Enter has closed the window.
    const auto expectNames = [&](const QStringList& expected) {
        script.then([expected](QWidget& window) {
            QStringList names;
            for (const QLineEdit* field : window.findChildren<QLineEdit*>())
                names << field->text();
            EXPECT_EQ(names, expected);
            test::saveScreenshot(window, "shell-document-info");
            test::typeText("\n");
        });
        service(contracts::kShowDocInfo)(queue);
    };

    // A row that names its document but carries no stamp has nothing to show.
    row.clear();
    row.setSource("c00001.req");
    script.answer("Информации нет");
    service(contracts::kShowDocInfo)(queue);

    // The fields stand in the order created, changed, signed, sent, so the second stays empty
    // until the Changed stamp. Number 1 is the administrator and 2 is Анна, the first person
    // added. 28672 shows a fixed text, and 77, which nobody holds, shows неизвестный.
    stamp(account::Stage::Created, 1);
    stamp(account::Stage::Signed, 2);
    stamp(account::Stage::Sent, 28672);
    expectNames({"Администратор", "", "Анна", "альт.транспорт"});
    stamp(account::Stage::Changed, 77);
    expectNames({"Администратор", "неизвестный", "Анна", "альт.транспорт"});

    // The stamps were made while the row named c00001.req. Under another source name they no
    // longer count, and the box says so instead of listing people.
    row.setSource("c00002.req");
    script.answer("Информация не достоверна");
    service(contracts::kShowDocInfo)(queue);
}

TEST_F(Dialogs, VersionInformationListsComponentsAndPatches)
{
    // A section's Name line becomes a heading, its other lines become rows in file order, and a
    // blank row parts the groups. The section names A and B themselves are not displayed.
    practice.write("DATA/cv_info.dat", "[A]\nName = Система\nЯдро = 5.00\nBaseVersion = 5.01\n"
                                       "[B]\nName = Документы\nПисьмо = 1.2\n"
                                       "[Optional]\nName = Дополнительные\nПисьмо = [B]Письма\n");
    practice.write("DATA/cv_pch.dat", "[Patches]\nP17 = Новый формат\n");
    const test::LoggedIn session(practice);
    script.then([](QWidget& window) {
        EXPECT_THAT(rowsOf(window), ElementsAre("Система|", "Ядро|5.00", "BaseVersion|5.01", "|", "Документы|",
                                                "Письмо|1.2", "|", "Дополнительные|", "Письмо|[B]Письма"));
        test::saveScreenshot(window, "shell-versions");
        test::clickButton(window, "Патчи");
        // The button refills the table in the same window, and patches are listed the other way
        // round: the description comes first, then the key.
        EXPECT_THAT(rowsOf(window), ElementsAre("Новый формат|P17"));
        test::clickButton(window, "Отменить");
    });
    service(contracts::kZbrInfo)({}, {});
}

TEST_F(Dialogs, ThePracticeInstallationNamesItsComponents)
{
    const test::LoggedIn session(practice);
    script.then([](QWidget& window) {
        const QStringList rows = rowsOf(window);
        test::saveScreenshot(window, "shell-versions-practice");
        ASSERT_FALSE(rows.empty());
        EXPECT_EQ(rows.front(), "Финдеск|");
        EXPECT_TRUE(rows.contains("BaseVersion|5.00"));
        // An optional component names its group by the group's section, which is spelt as the group's title.
        for (const QString& row : rows) {
            // For "Письмо|[B]Письма" the text after "|[" is "B]Письма"; cut at the bracket it
            // leaves B, so a heading row "B|" is looked for.
            if (const qsizetype bracket = row.indexOf("|["); bracket >= 0) {
                EXPECT_TRUE(rows.contains(row.mid(bracket + 2).section(']', 0, 0) + '|')) << row.toStdString();
            }
        }
        test::clickButton(window, "Отменить");
    });
    service(contracts::kZbrInfo)({}, {});
}

TEST_F(Dialogs, AnyKeyClosesTheAboutBox)
{
    script.then([](QWidget& box) {
        test::saveScreenshot(box, "shell-about");
        test::pressKey(Qt::Key_X);
    });
    service(contracts::kAbout)({}, {});
}

}  // namespace
}  // namespace shell
