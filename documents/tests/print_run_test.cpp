/*
 * Prints lists of received documents into a PDF file and checks which of them came out, in how
 * many jobs, and which rows stay marked. A timer presses Cancel while the print command is still
 * running. The batch tests count sheets, with one sheet to each document.
 */
#include "documents/tests/list_fixture.h"
#include "platform/os/file_system.h"
#include "platform/printing/pdf_capture.h"
#include "tests/support/pdf/pdf_text.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

namespace docdesk {
namespace {

class PrintRun : public ListFixture {
protected:
    void receive(int type, std::string_view text)
    {
        // The document is queued first, as the argument, so DEST goes into the row just added. A
        // document queued without this step counts as not decoded and is left out of the print.
        setColumn("DEST", queueDocument(type, text, text, QueueBase::Incoming), QueueBase::Incoming);
    }

    /// Presses Cancel in the progress window, once, as soon as that has this text.
    void cancelAt(const QString& text)
    {
        // Printing does not return until it is done, so the press must come from a timer that runs
        // in the progress window's event loop. The text at the start of its label tells the
        // preparing phase from the printing phase.
        QObject::connect(&watch, &QTimer::timeout, [this, text] {
            const QWidget* progress = QApplication::activeModalWidget();
            if (progress && test::labelsOf(*progress).startsWith(text)) {
                test::findButton(*progress, "Отмена")->click();
                watch.stop();
            }
        });
        watch.start();
    }

    // Call cancelAt before this: the print command returns only after the whole run.
    std::size_t sheetsOfLongBatch()
    {
        for (int count = 0; count < kLongBatch; ++count)
            receive(kPaymentAnswerType, "text");
        show(QueueBase::Incoming);
        test::pressKey(Qt::Key_A, Qt::ControlModifier);
        send(Command::Print);
        return test::pdfTexts(pdf).size();
    }

    // More than the 20 sheets that a confirmed cancel lets through, so that some marks are left to
    // check.
    static constexpr int kLongBatch = 25;
    QTimer watch;
    // Declared before capture, which is built from it.
    const std::string pdf = folder.path("printed.pdf");
    printing::PdfCapture capture{pdf};
};

// Four of the five rows are marked and two are printed. The special type without a script and the
// document that is not decoded are passed over without an error, and their marks go too.
TEST_F(PrintRun, PrintsTheMarkedDocumentsThatHaveFilesAsOneJob)
{
    addType({{"TYPE", "40"}, {"MENU", "99"}});
    receive(kPaymentAnswerType, "first");
    receive(40, "special without a script");
    queueDocument(kPaymentAnswerType, "not decoded", {}, QueueBase::Incoming);
    receive(kPaymentAnswerType, "second");
    receive(kPaymentAnswerType, "not marked");
    show(QueueBase::Incoming);
    markFromTop(4);

    send(Command::Print);
    EXPECT_EQ(capture.jobs(), 1);
    EXPECT_THAT(test::pdfTexts(pdf), ElementsAre(testing::HasSubstr("first"), testing::HasSubstr("second")));
    EXPECT_THAT(markedRows(list()), IsEmpty());
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(PrintRun, AnEmptyListPrintsNothing)
{
    show(QueueBase::Incoming);
    send(Command::Print);
    EXPECT_EQ(capture.jobs(), 0);
}

TEST_F(PrintRun, ASpecialScriptPrintsItsOutputFileWhenItSaysSo)
{
    addType({{"TYPE", "40"}, {"MENU", "99"}, {"SPRINT", "special.qlx"}});
    // The script writes its output in both cases, but only the document that makes it return true
    // is printed: one sheet for two marked rows.
    writeScript(kData + "special.qlx", R"(#use_dll "practicelib.zbl"
        int main(pointer row, int kind, string document, string output)
        {
            string wanted = recordText(document, "S", 0, "WANTED");
            writeText(output, "type " + kind);
            return wanted == "yes";
        })");
    receive(40, "[S]\nWANTED = no\n");
    receive(40, "[S]\nWANTED = yes\n");
    show(QueueBase::Incoming);
    markFromTop(2);

    send(Command::Print);
    EXPECT_THAT(test::pdfTexts(pdf), ElementsAre(testing::HasSubstr("type 40")));
    EXPECT_THAT(platform::listFolder(folder.path(kUser), "*.req"), IsEmpty());
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(PrintRun, AConfirmedCancelPrintsWhatIsReadyAndKeepsTheOtherMarks)
{
    cancelAt("Формирование");
    boxes.answers = {1};
    EXPECT_EQ(sheetsOfLongBatch(), 20U);
    EXPECT_THAT(boxes.questions, ElementsAre("Прервать печать?"));
    // 25 marked less 20 printed leaves 5.
    EXPECT_EQ(shell.selected, 5);
}

TEST_F(PrintRun, ARefusedCancelGoesOn)
{
    cancelAt("Формирование");
    boxes.answers = {0};
    EXPECT_EQ(sheetsOfLongBatch(), 25U);
    // The timer stops after its first press, so the question comes once.
    EXPECT_EQ(boxes.questions.size(), 1U);
}

TEST_F(PrintRun, CancelStopsThePrinterAfterTheCurrentSheet)
{
    cancelAt("Печать");
    EXPECT_EQ(sheetsOfLongBatch(), 1U);
    EXPECT_THAT(boxes.errors, IsEmpty());
}

}  // namespace
}  // namespace docdesk
