// The screens in the real main window, over the practice installation.

#include "account/query_table.h"
#include "account/user.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/printing/pdf_capture.h"
#include "tests/support/pdf/pdf_text.h"
#include "tests/support/qt/windows.h"
#include "tests/support/shell/practice.h"

#include <QAction>
#include <QLineEdit>
#include <QToolBar>
#include <gmock/gmock.h>

namespace {

using account::QueueBase;
using contracts::Command;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr int kAnswerType = 17;

class PracticeAnswers : public testing::Test {
protected:
    /// An empty text stands for an answer that is still encrypted.
    static void receive(const std::string& name, const std::string& text)
    {
        const std::string path = account::getRecievePath() + name;
        ASSERT_TRUE(platform::writeFile(path, text));
        ASSERT_TRUE(account::appendTask(path, kAnswerType, name, QueueBase::Incoming));
        // Relies on appendTask leaving the shared incoming table on the new row; moving that table
        // in between would change another answer.
        const account::QueueRow row = account::openBase(QueueBase::Incoming)->row();
        row.setBankId("00000007");
        row.setDest(text.empty() ? "" : name);
        row.setReadFlag("1");
        ASSERT_TRUE(row.table().updateRecord());
    }

    // Builds one section, and several can be joined into a single answer file. The flag is printed
    // as a number, so an accepted document gets RESULT = 1 and a refused one RESULT = 0.
    static std::string verdict(int number, bool accepted)
    {
        return formatText(
            "[ANSWER]\r\nDOC_NUM = %d\r\nDOC_DATE = 01.02.2026\r\nSUM = 1,234-05\r\nPAYEE = ООО Ромашка\r\n"
            "RESULT = %d\r\nTEXT = %s\r\n"_dos,
            number, accepted, accepted ? "Принят к исполнению"_dos : "Неверный счет"_dos);
    }

    static std::vector<std::string> rowsOf(QueueBase base)
    {
        std::vector<std::string> names;
        // Walks the queue with a table object of its own, so the position of the shared table used
        // by the screens is not disturbed.
        account::QueryTable table(base);
        for (bool found = table.getFirst(); found; found = table.getNext())
            names.push_back(table.row().source());
        return names;
    }

    /// What the main window shows of the selected screen.
    struct Drawing {
        int lists = 0;
        QStringList buttons;
        bool operator==(const Drawing&) const = default;
        friend void PrintTo(const Drawing& shown, std::ostream* out)
        {
            *out << shown.lists << " lists, buttons " << shown.buttons.join(' ').toStdString();
        }
    };
    Drawing drawing()
    {
        Drawing shown;
        // Looks at direct children only, so that the widgets inside a list are not counted as
        // further lists.
        for (const QWidget* list : shell.window().tablePanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            shown.lists += list->isVisible();
        for (const QAction* action : shell.window().toolbar->actions()) {
            if (action->isVisible())
                shown.buttons << action->text();
        }
        return shown;
    }

    // The order of these members matters: the shell runs on the practice installation, so it is
    // built after it and destroyed before it.
    const test::Practice practice;
    test::RunningShell shell{practice};
    test::ModalScript script;
};

TEST_F(PracticeAnswers, AnswerIsShownInItsFormAndPrinted)
{
    receive("a.ans", verdict(7, false) + verdict(8, true));
    shell.select("CODE");
    // The step has to be queued before Return is pressed, since the form is modal. It pages from
    // document 7 to document 8, which came in the same file.
    script.then([](QWidget& form) {
        test::saveScreenshot(form, "queues-answer-form");
        EXPECT_EQ(form.findChild<QLineEdit*>("number")->text(), "7");
        test::clickButton(form, "Следующее");
        EXPECT_EQ(form.findChild<QLineEdit*>("number")->text(), "8");
        test::clickButton(form, "Закрыть");
    });
    test::pressKey(Qt::Key_Return);
    EXPECT_FALSE(account::openBase(QueueBase::Incoming)->row().isUnread());

    const printing::PdfCapture capture(practice.path("answer.pdf"));
    test::pressKey(Qt::Key_F9);
    // Both documents of the file are printed in order, the refused one first. The amount loses its
    // thousands comma on the way: "1,234-05" is printed as "1234-05".
    EXPECT_THAT(test::pdfTexts(capture.file()),
                ElementsAre(testing::AllOf(HasSubstr("ОТКЛОНЕНО"), HasSubstr("1234-05")), HasSubstr("принято")));

    script.answer("Перенести ответ в архив?", "Да");
    shell.select("WORK");
}

TEST_F(PracticeAnswers, RefusalIsFiledOnlyWithConsent)
{
    receive("accepted.ans", verdict(1, true));
    // One refused document among accepted ones is enough to make the whole file wait for consent.
    receive("refused.ans", verdict(2, true) + verdict(3, false));
    receive("damaged.ans", "noise");
    shell.select("CODE");

    // Leaving the screen processes the answers: the accepted one is filed without a question, the
    // refused one stays after a no, and the damaged one is only reported.
    script.answer("N 3: Неверный счет", "Нет").answer("Не удалось прочитать ответ банка 00000007");
    shell.select("ARCH_IN");
    EXPECT_THAT(rowsOf(QueueBase::IncomingArchive), ElementsAre("accepted.ans"));

    shell.select("CODE");
    script.answer("N 3: Неверный счет", "Да").answer("Не удалось прочитать").answer("перенесены в архив");
    // Marks all the answers and processes them by command. With consent the refused one is filed
    // too, and only the unreadable one stays in the queue.
    test::pressKey(Qt::Key_A, Qt::ControlModifier);
    test::pressKey(Qt::Key_A, Qt::AltModifier);
    EXPECT_THAT(rowsOf(QueueBase::Incoming), ElementsAre("damaged.ans"));

    script.answer("Вы хотите удалить", "Да");
    shell.send(Command::Delete);
}

TEST_F(PracticeAnswers, TheScreenStaysDrawnWhileTheProcessingAsksOnLeavingAndAtTheEnd)
{
    receive("refused.ans", verdict(3, false));
    const auto answerOverTheScreen = [&](const QString& screenshot) {
        const Drawing before = drawing();
        ASSERT_EQ(before.lists, 1);
        // The drawing and the file name are captured by value, because both locals are gone by the
        // time the question appears.
        script.then([&, before, screenshot](QWidget& question) {
            EXPECT_THAT(test::labelsOf(question).toStdString(), HasSubstr("N 3: Неверный счет"));
            // Compared while the question is still open, so a list or a button that vanishes
            // during processing is noticed.
            EXPECT_EQ(drawing(), before);
            test::saveScreenshot(shell.window(), screenshot);
            test::clickButton(question, "Нет");
        });
    };

    shell.select("CODE");
    answerOverTheScreen("queues-processed-on-leaving");
    // Declining to file the answer does not stop the user from leaving; compare the encrypted
    // answer in the next test.
    shell.select("WORK");
    EXPECT_EQ(shell.selected(), "WORK");

    // Closing asks about unread answers first and processes them afterwards, so the steps are
    // queued in that order. This time the screen behind the question is WORK.
    script.answer("не прочитанные", "Да");
    answerOverTheScreen("queues-processed-at-the-end");
    EXPECT_TRUE(shell.window().host().closeCheck());
    EXPECT_THAT(rowsOf(QueueBase::Incoming), ElementsAre("refused.ans"));
}

TEST_F(PracticeAnswers, ListStillWorksAfterARefusedLeave)
{
    receive("sealed.ans", "");
    shell.select("CODE");
    script.answer("Расшифруйте принятые ответы");
    shell.select("WORK");
    // An answer that is still encrypted blocks leaving, so the selection has to return to CODE.
    EXPECT_EQ(shell.selected(), "CODE");

    script.answer("Вы хотите удалить", "Да");
    // The list must still take commands after the refused leave; once the encrypted answer is
    // deleted, nothing blocks the way to WORK.
    shell.send(Command::Delete);
    shell.select("WORK");
    EXPECT_EQ(shell.selected(), "WORK");
}

}  // namespace
