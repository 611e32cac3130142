#include "platform/ui/application.h"
#include "platform/ui/arrow_choice.h"
#include "platform/ui/desktop.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_buttons.h"
#include "platform/ui/fixed_font.h"
#include "platform/ui/hot_keys.h"
#include "platform/ui/icons.h"
#include "platform/ui/placement.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_thread.h"
#include "tests/support/folders.h"
#include "tests/support/program_on_path.h"
#include "tests/support/qt/font_setup.h"
#include "tests/support/qt/windows.h"

#include <QBitmap>
#include <QBoxLayout>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <gmock/gmock.h>
#include <thread>

namespace ui {
namespace {

TEST(Text, InputComesBackFromADataFileUnchanged)
{
    const QString typed = "ООО «Ёлка» — счёт";
    EXPECT_EQ(toQString(toDos(typed)), typed);
    EXPECT_EQ(toDos(u"Счёт № 5"), "Счёт N 5"_dos);
    // Four characters give four bytes: the euro sign has a place in Windows-1251, while ü and the
    // emoji, though the latter is two UTF-16 units, become one replacement byte each.
    EXPECT_EQ(toWin(u"a€ü😀", '\x7F').bytes(), "a\x88\x7F\x7F");
    EXPECT_EQ(fromCp866("\xC9\xCD\x80"), "╔═А");
}

/// What font_probe says under a font setup that answers "Courier New" with a proportional face, as that of a machine
/// with the Noto or Droid fonts may.
std::vector<std::string> fontsUnderProportionalCourier(const QString& proportional)
{
    const test::ProportionalFontSetup setup({"Courier New"}, proportional);
    QProcess probe;
    // The setup reaches the probe through its environment, so the fonts of this process stay as
    // they are.
    probe.setProcessEnvironment(setup.environment());
    probe.start(QString::fromStdString(test::binPath("tests/font_probe")), {"Courier New", "15"});
    // An empty list makes the caller's comparison fail.
    if (!probe.waitForFinished() || probe.exitCode() != 0)
        return {};
    std::vector<std::string> lines;
    for (const QString& line : QString::fromUtf8(probe.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts))
        lines.push_back(line.toStdString());
    return lines;
}

TEST(FixedPitchFont, TakesTheDesktopsFixedFontWhereTheFamilyWouldBeProportional)
{
    const QString proportional = QFontInfo(QApplication::font()).family();
    // The second condition finds a desktop without a fixed font: fixedPitchFont() has then fallen
    // back and still has no fixed pitch.
    if (QFontInfo(QApplication::font()).fixedPitch() || !QFontInfo(fixedPitchFont(proportional)).fixedPitch())
        GTEST_SKIP() << "this machine has no proportional font, or no fixed one";

    // The first line proves that the setup really answers with a proportional face; without that
    // the second would show nothing.
    EXPECT_THAT(fontsUnderProportionalCourier(proportional),
                testing::ElementsAre("asked 0 " + proportional.toStdString(), testing::MatchesRegex("fixed 1 .* 15")));

    // Weight and size must survive the change of family.
    QFont bold(proportional, 7);
    bold.setBold(true);
    const QFont fixed = withFixedPitch(bold);
    EXPECT_TRUE(QFontInfo(fixed).fixedPitch());
    EXPECT_TRUE(fixed.bold() && fixed.pointSize() == 7);

    const QString fixedFamily = QFontInfo(fixed).family();
    // A family that is fixed already keeps its name and gets no substitutes.
    EXPECT_EQ(fixedPitchFont(fixedFamily).families(), QStringList(fixedFamily));
}

TEST(Desktop, AFileIsOpenOnlyWhenTheOpenerSaysSo)
{
    const test::TempFolder folder;
    const QString file = QString::fromStdString(folder.write("Выписка.rtf", "{\\rtf1}"));
    // Each opener is a shell script whose first argument is the file, so "test -f" also checks
    // that the Cyrillic path arrived whole. The sleeping one outlasts the three-second wait for a
    // verdict and therefore counts as success.
    const struct {
        std::string_view opener;
        bool opened;
    } cases[] = {
        {"exit 3", false},          // no program for the type
        {R"(test -f "$1")", true},  // a desktop's opener hands the file over and ends
        {"exec sleep 20", true},    // a bare opener runs until its program is closed
        {R"(test -f "$1" && exit 4)", false},
    };
    for (const auto& [opener, opened] : cases) {
        const test::ProgramOnPath standIn("xdg-open", opener);
        EXPECT_EQ(openWithDesktop(file), opened) << opener;
    }
}

TEST(HotKeys, NameTheKeyWhateverItTypes)
{
    // Ы with scan code 39 is found by position: 39 - 38 = 1, the S key. С has no scan code and is
    // found by its letter. The period with scan code 61 gives 61 - 51 = 10, the slash key, though
    // it types a period. F9 is 111 + 9 = 120, its scan code unused. Control alone has no code, so
    // its modifier is not added either.
    const struct {
        int key;
        Qt::KeyboardModifiers held;
        quint32 scanCode;
        int expected;
    } cases[] = {
        {Qt::Key_S, Qt::ControlModifier, 0, kCtrl | 'S'},
        {u'Ы', Qt::ControlModifier, 39, kCtrl | 'S'},
        {u'С', Qt::AltModifier, 0, kAlt | 'C'},
        {Qt::Key_Period, {}, 61, key::kSlash},  // that key under the Russian layout
        {Qt::Key_Question, Qt::ShiftModifier, 0, kShift | key::kSlash},
        {Qt::Key_F9, {}, 75, 120},
        {Qt::Key_Delete, Qt::KeypadModifier, 91, 46},
        {Qt::Key_Plus, Qt::KeypadModifier, 86, 107},
        {Qt::Key_Control, Qt::ControlModifier, 37, 0},
    };
    for (const auto& [key, held, scanCode, expected] : cases)
        EXPECT_EQ(hotKeyOf(QKeyEvent(QEvent::KeyPress, key, held, scanCode, 0, 0)), expected) << key;
    EXPECT_EQ(toKeySequence(kCtrl | kShift | key::f(2)).toString(), "Ctrl+Shift+F2");
}

TEST(HotKeys, ComeBeforeTheFocusedControlAndShortcuts)
{
    QWidget window;
    auto* edit = new QLineEdit("текст", &window);
    int ours = 0;
    // Bound to the same key as the hot key, so the test fails if Qt's shortcut runs at all.
    new QShortcut(QKeySequence("Ctrl+A"), &window, [] { ADD_FAILURE(); });
    addHotKey(window, kCtrl | 'A', [&] { ++ours; });
    test::showActive(window);
    // Typing would replace a selected text, and the last check needs the old text kept.
    edit->deselect();

    test::pressKey(Qt::Key_A, Qt::ControlModifier);
    // Ф stands where A does, so this is the same hot key and makes the count two.
    test::pressKey(u'Ф', Qt::ControlModifier);
    test::typeText(" Ёж");
    EXPECT_EQ(ours, 2);
    // Had Ctrl+A reached the edit, it would have selected everything and the typed letters would
    // have replaced it.
    EXPECT_EQ(edit->text(), "текст Ёж");
}

TEST(ArrowChoice, ListsAreChosenWithTheArrowsAndNotByTyping)
{
    const QStringList names{"Аня", "Борис", "Вера"};
    QWidget window;
    auto* box = new QComboBox;
    auto* list = new QListWidget;
    box->addItems(names);
    list->addItems(names);
    list->setCurrentRow(0);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(box);
    layout->addWidget(list);
    test::showActive(window);

    // Serves both widgets: the one under test has the focus.
    const auto chosen = [&] { return box->hasFocus() ? box->currentIndex() : list->currentRow(); };
    for (QWidget* choice : {static_cast<QWidget*>(box), static_cast<QWidget*>(list)}) {
        chooseByArrowsOnly(*choice);
        choice->setFocus();
        // Unfiltered, the letter would pick "Вера" and End the last entry, both index 2. Index 0
        // shows that the two keys were dropped, and the Down key that follows shows that arrows
        // still pass.
        test::typeText("В");
        test::pressKey(Qt::Key_End);
        EXPECT_EQ(chosen(), 0);
        test::pressKey(Qt::Key_Down);
        EXPECT_EQ(chosen(), 1);
    }

    box->showPopup();
    // Goes straight to the popup's view, which has its own filter. Without it the letter would
    // highlight "Вера" and Return would choose index 2 instead of 1.
    QTest::sendKeyEvent(QTest::Click, box->view(), static_cast<Qt::Key>(u'В'), "В", {});
    QTest::keyClick(box->view(), Qt::Key_Return);
    EXPECT_EQ(box->currentIndex(), 1);
}

TEST(Placement, AWindowOpensWhereItWasClosed)
{
    // Plays one session of a window: open with a size of its own, note where it appeared, move it
    // and close it. Closing hides the window, which stores the geometry for the next call with the
    // same group.
    const auto reopened = [](Placement what, QRect moveTo) {
        QWidget window;
        window.resize(200, 100);
        rememberPlacement(window, "form.sdm", what);
        test::showActive(window);
        // Taken before the move, so it shows what was restored.
        const QRect opened = window.geometry();
        window.setGeometry(moveTo);
        window.close();
        return opened;
    };
    const QRect moved(120, 90, 300, 250);
    // Only leaves a stored geometry behind for the calls below.
    reopened(Placement::PositionAndSize, moved);
    EXPECT_EQ(reopened(Placement::PositionAndSize, moved).size(), moved.size());
    const QRect positioned = reopened(Placement::Position, moved);
    // The stored size is 300 by 250, but Position keeps the size that the window set itself.
    EXPECT_EQ(positioned.size(), QSize(200, 100));
    // Horizontal and vertical shift together may come to at most 9 pixels.
    EXPECT_LT((positioned.topLeft() - moved.topLeft()).manhattanLength(), 10);
}

TEST(Dialogs, BelongOverTheMainWindowEvenWhileNoWindowHasTheFocus)
{
    QMainWindow main;
    QWidget other;
    test::showActive(main);
    test::showActive(other);
    // The active window wins, though it is not the main one.
    EXPECT_EQ(dialogParent(), &other);

    // As after a menu command chosen with the keyboard.
    QApplication::setActiveWindow(nullptr);
    // The other window is visible too, but is passed over because it is no QMainWindow.
    EXPECT_EQ(dialogParent(), &main);
    main.hide();
    EXPECT_EQ(dialogParent(), nullptr);
}

TEST(DialogButtons, ConfirmLeavesTheDialogToTheCallerAndCancelRejects)
{
    QDialog dialog;
    int confirmed = 0;
    auto* layout = new QVBoxLayout(&dialog);
    // Adding the box to the layout gives it its parent.
    layout->addWidget(confirmButtons(dialog, "Добавить", [&] { ++confirmed; }).box);
    test::showActive(dialog);

    test::clickButton(dialog, "Добавить");
    EXPECT_EQ(confirmed, 1);
    // The callback only counts, so the dialog must still be open and ready for the second click.
    EXPECT_TRUE(dialog.isVisible());
    test::clickButton(dialog, "Отменить");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
}

TEST(DialogButtons, EnterAcceptsEvenOnTheFocusedCancel)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(makeButtons(dialog, "Сохранить"));
    test::showActive(dialog);

    // The hard case: with the focus on an auto-default button, Return would press that button and
    // reject the dialog.
    test::findButton(dialog, "Отменить")->setFocus();
    test::pressKey(Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST(UiThread, CarriesResultsAndExceptionsBackToAWorker)
{
    // Declared before the worker, whose destructor joins the thread, so the loop outlives each use
    // the worker makes of it.
    QEventLoop loop;
    std::jthread worker([&] {
        EXPECT_FALSE(isUiThread());
        EXPECT_TRUE(runOnUiThread(isUiThread));
        EXPECT_THROW(runOnUiThread([] { throw std::runtime_error("failed"); }), std::runtime_error);
        // The last errand ends the loop, after the worker's checks are done.
        postToUiThread([&] { loop.quit(); });
    });
    loop.exec();
}

TEST(Application, QtsOwnButtonsSpeakRussian)
{
    test::ModalScript script;
    // The box below is given no captions, so a button named "Нет" can come only from Qt's
    // translated texts.
    script.answer("Продолжить?", "Нет");
    EXPECT_EQ(QMessageBox::question(nullptr, "Вопрос", "Продолжить?"), QMessageBox::No);
}

TEST(Icons, EveryFileDrawsSomething)
{
    QWidget sheet;
    auto* grid = new QGridLayout(&sheet);
    for (QString name : QDir(":/icons").entryList()) {
        // Drops ".svg", as icon() adds the ending itself.
        name.chop(4);
        const QPixmap picture = icon(name.toStdString()).pixmap(48);
        // A picture that draws nothing is fully transparent, and its mask covers an empty region.
        EXPECT_FALSE(QRegion(picture.mask()).isEmpty()) << name;
        auto* label = new QLabel;
        label->setPixmap(picture);
        // The count before the insertion is the new label's index, in rows of 14: index 14 goes to
        // row 1, column 0.
        grid->addWidget(label, grid->count() / 14, grid->count() % 14);
    }
    // With an empty icon folder the loop would check nothing and pass.
    EXPECT_GT(grid->count(), 0);
    EXPECT_TRUE(icon("no-such-icon").isNull());
    test::saveScreenshot(sheet, "icons");
}

}  // namespace
}  // namespace ui
