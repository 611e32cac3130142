/*
 * Prints short texts through ViewFile and checks which words come out, on which page and where,
 * with distances in inches. Fixture tests hand the sections of a printer.ini to setCommands before
 * they call printText, because the commands in the text are looked up there. The tests of the long
 * line and of cancelling drive an engine of their own instead, so that they can look at its page
 * commands or abort it while it prints.
 */
#include "documents/printing/engine/text_layout.h"
#include "documents/printing/tests/print_fixture.h"
#include "documents/printing/text/view_file.h"
#include "platform/os/file_system.h"
#include "tests/support/qt/windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>

namespace docdesk {
namespace {

using testing::ElementsAre;

using TextFile = PrintTest;

TEST_F(TextFile, CommandsActOnTheTextAfterThem)
{
    // FACE first sets Arial and 7, then the later keys of SET override both, so the order of the
    // keys decides.
    setCommands("[DEFAULT]\nPageLeft = 2.54\n"
                "[SET]\nFont = FACE,Arial,7\nFontName = #1\nFontSize = #2\n"
                "[FACE]\nFontName = #1\n"
                "[STEP]\nLeftChars = #1\nLineHeight = 40\nHeightDelta = 8\n"
                "[CIRCLE]\nCommand = CIRCLE\nCommand2 = CIRCLE\n");
    const auto page = printText("small `SET,Courier New, 20`large`NONE``CIRCLE`\n`STEP,6`one\n\ntwo `open").at(0);
    EXPECT_EQ(page.text(), "small large one two open");
    EXPECT_NEAR(page.word("small").right, 1 + 5 / 12.0, kHair);
    EXPECT_NEAR(page.word("large").right - page.word("large").left, 5 / 6.0, kHair);
    // Six widths of 1/6 inch, from the 20 point font still in use, put the indent one inch to the
    // right of the one inch margin.
    EXPECT_NEAR(page.word("two").left, 2, kHair);
    // The step is 40 + 8 = 48 pixels, and the empty line between makes two steps: 96 pixels, or
    // one inch.
    EXPECT_NEAR(page.word("two").top - page.word("one").top, 1, kHair);
}

TEST_F(TextFile, ASizeArgumentCountsEmptyItemsAndNoSizeKeepsTheSize)
{
    setCommands("[SIZE]\nFont = FACE\nFontSize = #3\n[FACE]\nFontName = Courier New\n");
    // Four Courier letters at 24 points are 0.8 inches wide.
    const auto page = printText("`SIZE,a,,24`four `SIZE,a,,`kept `SIZE,,,0`same `SIZE`last").at(0);
    for (const char* word : {"four", "kept", "same", "last"})
        EXPECT_NEAR(page.word(word).right - page.word(word).left, 0.8, kHair) << word;
}

TEST_F(TextFile, AFormFeedBreaksOnlyWithItsSection)
{
    printText("one \ftwo`@PAGE_END`three\x1Aignored");
    EXPECT_THAT(test::pdfTexts(pdf), ElementsAre("one two", "three"));
    setCommands("[PAGE_END]\nCommand = @PAGE_END\n");
    // The last form feed leaves a page end pending with nothing after it, so no third page
    // appears.
    printText("one \ftwo\f\n");
    EXPECT_THAT(test::pdfTexts(pdf), ElementsAre("one", "two"));
}

TEST_F(TextFile, FramesLineUpWithCyrillicText)
{
    setCommands("[DEFAULT]\nDraw = LINES\n[LINES]\nFontName = MS LineDraw\nFontSet = 2\n");
    const auto page = printText("┌──────┐\n│Ёлочка│\n").at(0);
    EXPECT_NEAR(page.word("│Ёлочка│").right, page.word("┌──────┐").right, kHair / 10);
}

TEST_F(TextFile, ThePracticeCommandsNumberEveryPageOnThePaper)
{
    setCommands(
        platform::readFile(test::sourcePath("starter/installation/DATA/USERS/DEFAULT/printer.ini")).value_or(""));
    for (const std::string turn : {"", "`@LANDSCAPE`"}) {
        const auto pages = printText(turn + repeated(repeated("ш", 80) + "\n", 80));
        ASSERT_EQ(pages.size(), 2U);
        EXPECT_EQ(pages[0].width > pages[0].height, !turn.empty());
        EXPECT_THAT(pages[1].text(), testing::EndsWith("ш Страница 2 из 2"));
        // 80 rows and two page numbers of four words each: 80 + 2 * 4 = 88.
        EXPECT_EQ(pages[0].words.size() + pages[1].words.size(), 88U);
    }
    EXPECT_THAT(boxes.messages, testing::IsEmpty());
}

TEST_F(TextFile, APageNumberFormatFromTheTextIsNeverTrusted)
{
    // PageTop and PageLeft both hand the format to the engine; the first refusal clears it, so one
    // error is expected, not two.
    setCommands("[NUMBER]\nPageLine = #1\nPageTop = 1\nPageLeft = 1\n");
    EXPECT_EQ(printText("`NUMBER,%s%n%s`text").at(0).text(), "text");
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка формирования номеров страниц."));

    const std::pair<QString, std::optional<QString>> formats[] = {
        {"- %d -", "- 7 -"}, {"%3d%%", "  7%"}, {"%-2d|", "7 |"},    {"%.2u", "07"},
        {"100%%", "100%"},   {"%d %d", {}},     {"%999999999d", {}}, {"%", {}},
    };
    for (const auto& [format, text] : formats)
        EXPECT_EQ(formatPageNumber(format, 7), text) << format;
}

TEST(ViewFile, ALongLineGoesOnInTheNext)
{
    TPrintObject2 engine({.showProgress = false});
    engine.Start();
    ViewFile(engine, PrinterCommands({})).print(std::string(3000, 'x'));
    std::vector<qsizetype> lengths;
    for (const auto& command : engine.pages().Get(1).commands)
        lengths.push_back(std::get<TMWText>(command).text.size());
    EXPECT_THAT(lengths, ElementsAre(2047, 953));
}

TEST_F(TextFile, CancelMayAbortTheJobUnderTheRunningLoop)
{
    TPrintObject2 engine({.showCancelBtn = true});
    engine.options().onCancel = [&] { engine.Abort(); };
    engine.Start();
    // The click is queued before print starts and is handled while its loop runs, so the loop has
    // to notice by itself that the job has ended.
    QTimer::singleShot(0, [] { test::findButton(*QApplication::activeModalWidget(), "Отмена")->click(); });
    ViewFile(engine, PrinterCommands({})).print(repeated("line\n", 200));
    EXPECT_FALSE(engine.isActive());
    engine.Quit();
    EXPECT_EQ(capture.jobs(), 0);
}

}  // namespace
}  // namespace docdesk
