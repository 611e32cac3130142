/*
 * Drives the shell's main window with synthetic clicks and keys, then checks the selected entry,
 * the visible buttons, the label texts and the trace written by the probe module's entries. Some
 * tests hold a RunningShell and step it from outside; those about startup and closing pass their
 * work to runWindow, which runs it inside the window's own event loop. Reading trace() also
 * empties it, so a bare trace() call drops the lines left by the setup. A modal box blocks the
 * call that opened it, so its answer is queued in script before the click or key that brings it
 * up.
 */
#include "account/query_table.h"
#include "account/queue_bases.h"
#include "account/queue_row.h"
#include "contracts/shell_services.h"
#include "platform/ui/desktop.h"
#include "shell/process_state.h"
#include "shell/tests/fixture.h"
#include "shell/window/entry_tree.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QLabel>
#include <QMimeData>
#include <QTest>
#include <QTimer>
#include <QToolBar>

namespace shell {
namespace {

using contracts::Command;
using test::pressKey;
using testing::ElementsAre;
using testing::IsEmpty;

class MainWindow : public ShellTest {
protected:
    // Keeps the toolbar's order. Visibility alone is tested, so a disabled button is still listed.
    static QStringList visibleButtons(TForm1& window)
    {
        QStringList captions;
        for (const QAction* action : window.toolbar->actions()) {
            if (action->isVisible())
                captions << action->text();
        }
        return captions;
    }

    // The match is on the whole caption and goes down into child entries. The caption must exist,
    // since at(0) has no fallback, and the resulting point is in viewport coordinates.
    static QPoint placeOf(TForm1& window, const QString& caption)
    {
        return window.tree->visualItemRect(window.tree->findItems(caption, Qt::MatchRecursive).at(0)).center();
    }

    static void click(TForm1& window, const QString& caption)
    {
        // The click goes to the viewport and not to the tree, because the point from placeOf is
        // relative to the viewport.
        QTest::mouseClick(window.tree->viewport(), Qt::LeftButton, {}, placeOf(window, caption));
    }

    /// Runs the window to its end, doing the work once it is up.
    void runWindow(const std::function<void(TForm1&)>& work)
    {
        // Declared before the window, so that the login outlives it: locals are destroyed in
        // reverse order.
        const test::LoggedIn session(practice);
        TForm1 window;
        // A zero timer fires once an event loop runs, which here is the one inside run(), so the
        // work finds a started window. The work has to end by closing the window, or run() would
        // not return.
        QTimer::singleShot(0, &window, [&] {
            test::showActive(window);
            work(window);
        });
        window.run();
    }

    // Makes the sections START, STOP and FINAL each call the probe's _NOTE, which gets Name as its
    // caption, so that running START leaves "START()" in the trace. Call it before the window is
    // made, as START runs ahead of the first activation.
    void useTracedSections() const
    {
        std::string menu;
        // The loop variable is a std::string because "[" + section would not compile with two
        // character pointers.
        for (const std::string section : {"START", "STOP", "FINAL"})
            menu += "[" + section + "]\nName = " + section + "\nFile = probedesk.dll\nFunc = _NOTE\n";
        practice.writeUserFile("xtm.ini", menu);
    }
};

TEST_F(MainWindow, OpensOnTheFirstEntryAndFillsItsCaptionAndStatusBar)
{
    test::RunningShell shell(practice);
    TForm1& window = shell.window();
    // The child WORK@1 comes straight after its parent, not after the top-level entries.
    EXPECT_THAT(shell.entries(), ElementsAre("WORK", "WORK@1", "CODE", "SHY"));
    EXPECT_EQ(service(contracts::kGetCurNodeId)(), "WORK");
    // The probe gives its entries the tag 7.
    EXPECT_EQ(service(contracts::kGetCurNodeTag)(), 7);
    EXPECT_EQ(service(contracts::kGetMainApplication)(), &window);
    EXPECT_EQ(window.windowTitle(), "Финдеск, версия 5.00. ООО \"Северный ветер\"");

    shell.table()._SetSelected(3);
    shell.table()._SetSumCount("1500=50", 2);
    EXPECT_EQ(window.markedCount->text(), "Отмечено: 3");
    EXPECT_EQ(window.sum->text(), "ПлП 2. Сумма: 1500=50");
    test::saveScreenshot(window, "shell-main");

    // Zero counts blank both labels, even though the sum text passed in is not blank. The joined
    // text is empty only if both labels are.
    shell.table()._SetSelected(0);
    shell.table()._SetSumCount("      0=00", 0);
    EXPECT_EQ(window.markedCount->text() + window.sum->text(), "");

    // An unknown parent or an unknown name is refused with false, and no error box is expected.
    EXPECT_FALSE(shell.table()._RegisterEntry({.name = "ORPHAN", .parent = "NOBODY"}));
    EXPECT_FALSE(shell.table()._RenameEntry("NOBODY", "Никто"_win));
    EXPECT_TRUE(shell.table()._RenameEntry("CODE", "Почта"_win));
    // The click finds the entry by its new caption, so the tree must already show it, while the
    // entry keeps the name CODE.
    click(window, "Почта");
    EXPECT_EQ(shell.selected(), "CODE");
}

TEST_F(MainWindow, ButtonsFollowTheSelection)
{
    test::RunningShell shell(practice);
    EXPECT_THAT(trace(), ElementsAre("activate WORK after -"));

    click(shell.window(), "Только платежи");
    // The entry being left hears of the change first, and each side is told the name of the other.
    EXPECT_THAT(trace(), ElementsAre("deactivate WORK for WORK@1", "activate WORK@1 after WORK"));
    EXPECT_THAT(visibleButtons(shell.window()), ElementsAre("Создать", "Удалить"));

    // A disabled button swallows the click: of the two clicks below only "Создать" reaches the
    // entry, as 163.
    shell.table()._EnableCmd(Command::Delete, false);
    test::clickButton(shell.window(), "Удалить");
    test::clickButton(shell.window(), "Создать");
    EXPECT_THAT(trace(), ElementsAre("WORK@1 got 163 ''"));

    shell.window().tree->setFocus();
    // The first Down goes from the child WORK@1 to the next top-level entry CODE, the second to
    // SHY.
    pressKey(Qt::Key_Down);
    EXPECT_THAT(visibleButtons(shell.window()), ElementsAre("Обработать"));
    pressKey(Qt::Key_Down);
    EXPECT_EQ(shell.selected(), "SHY");
    // SHY answers false to its activation, so it stays selected but its button "Печать" is not
    // shown.
    EXPECT_THAT(visibleButtons(shell.window()), IsEmpty());
}

TEST_F(MainWindow, KeysBecomeEvents)
{
    test::RunningShell shell(practice);
    shell.select("WORK@1");
    trace();

    // Delete yields 154 by two ways: the key given with its button, and Alt-D from a second
    // registration that has no button. F9 belongs to the button of SHY, which is not the current
    // entry, so it yields nothing here.
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::string> expected;
    } cases[] = {
        {Qt::Key_C, Qt::AltModifier, {"WORK@1 got 163 ''"}},
        {u'С', Qt::AltModifier, {"WORK@1 got 163 ''"}},  // the same key under the Russian layout
        {Qt::Key_C, {}, {}},
        {Qt::Key_D, Qt::AltModifier, {"WORK@1 got 154 ''"}},
        {Qt::Key_Delete, {}, {"WORK@1 got 154 ''"}},
        {Qt::Key_Return, {}, {"WORK@1 got 172 ''"}},
        {Qt::Key_Slash, {}, {"WORK@1 got 100 ''"}},
        {Qt::Key_F9, {}, {}},  // another screen's
    };
    // trace() is emptied in each round, so a case is compared with its own events and not with
    // those of earlier keys.
    for (const auto& [key, modifiers, expected] : cases) {
        pressKey(key, modifiers);
        EXPECT_EQ(trace(), expected) << key;
    }
    // Two characters are typed but just one event results.
    test::typeText("О?");
    EXPECT_THAT(trace(), ElementsAre("WORK@1 got 100 ''"));
}

TEST_F(MainWindow, F1AsksForTheTopicOfTheFocusedControl)
{
    test::RunningShell shell(practice);
    QStringList topics;
    // Stands in for the desktop's opener and keeps what follows the last slash, such as
    // "zbr500.hlp#1000". Returning true reports the opening as done.
    const ui::DesktopOverride desktop([&](const QString& target, ui::DesktopVerb) {
        topics << target.section('/', -1);
        return true;
    });
    shell.window().tree->setFocus();
    // The help file does not exist yet, so the first F1 ends in this box and adds no topic.
    script.answer("Не удалось открыть файл справки");
    pressKey(Qt::Key_F1);

    practice.write("zbr500.hlp", "");
    pressKey(Qt::Key_F1);

    // An entry with a help context of its own: with the focus on a list inside its panel, F1 must
    // ask for 300 and not for the 1000 of the tree.
    ASSERT_TRUE(shell.table()._RegisterEntry({.name = "LIST", .helpContext = 300}));
    shell.select("LIST");
    // The panel becomes the parent and deletes the list, so nothing here has to.
    auto* list = new QTreeWidget(&shell.table().tablePanel());
    list->show();
    list->setFocus();
    pressKey(Qt::Key_F1);

    // A window without a topic does not borrow that of the window below it.
    script.then([](QWidget&) {
        pressKey(Qt::Key_F1);
        pressKey(Qt::Key_Escape);
    });
    service(contracts::kZbrInfo)({}, {});
    // Four presses of F1 give two topics: the first found no file and the last was made in a
    // window without a topic.
    EXPECT_THAT(topics, ElementsAre("zbr500.hlp#1000", "zbr500.hlp#300"));
}

TEST_F(MainWindow, AnEntryDeletesItselfFromItsContextMenu)
{
    test::RunningShell shell(practice);
    shell.select("WORK@1");
    trace();

    // The menu runs its own loop inside sendEvent below, so the keys must be scheduled beforehand.
    // Down highlights the first item and Return picks it.
    QTimer::singleShot(0, [] {
        QWidget* menu = QApplication::activePopupWidget();
        QTest::keyClick(menu, Qt::Key_Down);
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, {}, {50, 50});
    QApplication::sendEvent(shell.window().tree->viewport(), &event);

    // The event's own line comes last because the probe's handler deletes the entry first and
    // writes its line afterwards. The handler still uses the entry's name at that point, so the
    // entry has to outlive its removal from the tree until the handler returns.
    EXPECT_THAT(trace(), ElementsAre("deactivate WORK@1 for WORK", "activate WORK after WORK@1", "destroy WORK@1",
                                     "WORK@1 got 7002 ''"));
    // Now WORK is current and deletes itself in the same way, which moves the selection on to
    // CODE.
    shell.send(Command::DeleteFilter);
    EXPECT_THAT(shell.entries(), ElementsAre("CODE", "SHY"));
    EXPECT_THAT(visibleButtons(shell.window()), ElementsAre("Обработать"));
}

TEST_F(MainWindow, TheAnswersScreenIsNotLeftWhileAnAnswerIsEncrypted)
{
    test::RunningShell shell(practice);
    shell.select("CODE");
    core::DTable& answers = *account::openBase(account::QueueBase::Incoming);
    // A cleared row in the incoming queue is enough to count as an answer still encrypted. The
    // test later lifts the refusal by giving the row a destination.
    account::QueueRow(answers).clear();
    ASSERT_TRUE(answers.insertRecord());

    trace();
    script.then([&](QWidget& box) {
        // The screen has not gone from under the box.
        EXPECT_EQ(test::labelsOf(box), "Расшифруйте принятые ответы");
        EXPECT_THAT(visibleButtons(shell.window()), ElementsAre("Обработать"));
        // The refusal must come before the deactivation: a "deactivate CODE" here would mean that
        // the screen was closed first and reopened later.
        EXPECT_THAT(trace(), IsEmpty());
        test::saveScreenshot(shell.window(), "shell-refused-leave");
        pressKey(Qt::Key_Return);
    });
    click(shell.window(), "Подготовка документов");
    EXPECT_THAT(trace(), IsEmpty());
    EXPECT_EQ(shell.selected(), "CODE");
    // Top-level item 1 is CODE, because WORK@1 is a child of WORK and takes no number at this
    // level.
    EXPECT_THAT(shell.window().tree->selectedItems(), ElementsAre(shell.window().tree->topLevelItem(1)));
    EXPECT_THAT(visibleButtons(shell.window()), ElementsAre("Обработать"));

    // The cursor has to stand on the row before it is changed, so the table is reopened and moved
    // to its first record.
    ASSERT_TRUE(answers.resumeOpen() && answers.getFirst());
    account::QueueRow(answers).setDest("_answer");
    ASSERT_TRUE(answers.updateRecord());
    click(shell.window(), "Подготовка документов");
    EXPECT_EQ(shell.selected(), "WORK");
}

TEST_F(MainWindow, TheHighlightGoesBackToTheAnswersScreenWhateverKeyMovedIt)
{
    test::RunningShell shell(practice);
    shell.select("CODE");
    core::DTable& answers = *account::openBase(account::QueueBase::Incoming);
    account::QueueRow(answers).clear();
    ASSERT_TRUE(answers.insertRecord());
    EntryTree& tree = *shell.window().tree;
    QTreeWidgetItem* const code = tree.topLevelItem(1);
    tree.setFocus();

    // From CODE these keys lead both ways: Down and End towards SHY, Up to WORK@1, Home to WORK.
    // The refusal must not depend on where the highlight was going.
    for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End, Qt::Key_PageUp}) {
        SCOPED_TRACE(key);
        script.then([&](QWidget& box) {
            EXPECT_EQ(test::labelsOf(box), "Расшифруйте принятые ответы");
            pressKey(Qt::Key_Return);
        });
        QTest::keyClick(&tree, key);
        EXPECT_EQ(shell.selected(), "CODE");
        // Qt keeps the current item and the selection apart, so both are checked. If only the
        // selection went back, the next arrow key would start from the wrong entry.
        EXPECT_EQ(tree.currentItem(), code);
        EXPECT_THAT(tree.selectedItems(), ElementsAre(code));
        EXPECT_THAT(visibleButtons(shell.window()), ElementsAre("Обработать"));
    }
    test::saveScreenshot(shell.window(), "shell-refused-leave-by-key");

    ASSERT_TRUE(answers.resumeOpen() && answers.getFirst());
    account::QueueRow(answers).setDest("_answer");
    ASSERT_TRUE(answers.updateRecord());
    QTest::keyClick(&tree, Qt::Key_Down);
    EXPECT_EQ(shell.selected(), "SHY");
    EXPECT_EQ(tree.currentItem(), tree.topLevelItem(2));
}

// A plain TEST with its own Practice and script, so it runs without the MainWindow fixture.
TEST(PracticeWindow, TheAnswersScreenStaysDrawnUnderItsRefusalToBeLeft)
{
    const test::Practice practice;
    test::RunningShell shell(practice);
    const account::QueueRow answer(*account::openBase(account::QueueBase::Incoming));
    answer.clear();
    answer.setType(17);
    answer.setComment("Ответ на платежное поручение N 7"_dos);
    ASSERT_TRUE(answer.table().insertRecord());
    shell.select("CODE");
    // Counts direct children alone, so that the inner widgets of a list, such as its header or
    // viewport, do not raise the number.
    const auto shownLists = [&] {
        const QList<QWidget*> lists = shell.window().tablePanel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        return std::ranges::count_if(lists, [](const QWidget* list) { return list->isVisible(); });
    };
    ASSERT_EQ(shownLists(), 1);

    test::ModalScript script;
    script.then([&](QWidget& box) {
        EXPECT_EQ(test::labelsOf(box), "Расшифруйте принятые ответы");
        // Still one list while the box is open: the answers were not hidden before the question
        // was settled.
        EXPECT_EQ(shownLists(), 1);
        test::saveScreenshot(shell.window(), "shell-answers-under-refusal");
        pressKey(Qt::Key_Return);
    });
    shell.select("WORK");
    EXPECT_EQ(shell.selected(), "CODE");
}

TEST_F(MainWindow, OnlyAnotherEntryThatAgreesBecomesTheDropTarget)
{
    test::RunningShell shell(practice);
    QMimeData documents;
    documents.setData(contracts::kDocumentDragFormat, {});
    // Plays a whole drag onto WORK and returns the entry taken as target. The origin is handed
    // over separately through SetDragData, since the event carries just the data format.
    const auto targetOf = [&](contracts::Origin origin) {
        shell.table().SetDragData(origin);
        const QPoint point = placeOf(shell.window(), "Подготовка документов");
        QDragEnterEvent enter(point, Qt::CopyAction, &documents, Qt::LeftButton, {});
        QDropEvent drop(point, Qt::CopyAction, &documents, Qt::LeftButton, {});
        QApplication::sendEvent(shell.window().tree->viewport(), &enter);
        QApplication::sendEvent(shell.window().tree->viewport(), &drop);
        return shell.table().GetDropTarget();
    };

    // WORK is the current entry here, so it cannot be the target although its query accepts
    // Incoming.
    EXPECT_EQ(targetOf(contracts::Origin::Incoming), "");
    shell.select("CODE");
    EXPECT_EQ(targetOf(contracts::Origin::Incoming), "WORK");
    // The query of WORK refuses Outgoing. The result also shows that the "WORK" of the previous
    // drag is not kept.
    EXPECT_EQ(targetOf(contracts::Origin::Outgoing), "");
}

TEST_F(MainWindow, OnlyTheFirstAutomaticCommandCounts)
{
    // WORK opens first, yet its 155 never arrives, because it stands in the second section. CODE
    // gets its 157 once it is selected.
    practice.write("DATA/automate.ini", "[AUTO]\nName = CODE\nCommand = 157\n[AUTO]\nName = WORK\nCommand = 155\n");
    test::RunningShell shell(practice);
    shell.select("CODE");
    EXPECT_THAT(trace(), ElementsAre("activate WORK after -", "deactivate WORK for CODE", "activate CODE after WORK",
                                     "CODE got 157 ''"));
}

TEST_F(MainWindow, EscapeAsksThenChecksThenStops)
{
    useTracedSections();
    runWindow([&](TForm1&) {
        EXPECT_THAT(trace(), ElementsAre("START()", "activate WORK after -"));

        // After "Нет" the screen has seen the event 164 and nothing more; it was not deactivated.
        script.answer("Вы хотите завершить работу?", "Нет");
        pressKey(Qt::Key_Escape);
        EXPECT_THAT(trace(), ElementsAre("WORK got 164 ''"));

        // The screen is deactivated before it is asked, so when it refuses it has to be activated
        // again, with "-" as there is no previous entry.
        probeState().canClose = false;
        script.answer("Вы хотите завершить работу?", "Да");
        pressKey(Qt::Key_Escape);
        EXPECT_THAT(trace(),
                    ElementsAre("WORK got 164 ''", "deactivate WORK for -", "can close?", "activate WORK after -"));

        probeState().canClose = true;
        script.answer("Вы хотите завершить работу?", "Да");
        pressKey(Qt::Key_Escape);
    });
    // Read after run() has returned, as STOP, FINAL and the destruction belong to the closing. The
    // child WORK@1 is destroyed before its parent.
    EXPECT_THAT(trace(), ElementsAre("WORK got 164 ''", "deactivate WORK for -", "can close?", "STOP()", "FINAL()",
                                     "destroy WORK@1", "destroy WORK", "destroy CODE", "destroy SHY"));
}

TEST_F(MainWindow, RemindersComeAfterTheQuestionAndBeforeTheScreensAreAsked)
{
    for (const char* reminder : {"RemindNoSendDoc", "RemindNoWorkDoc", "RemindNoReadDoc"})
        practice.configure("Interface", reminder, "0");
    runWindow([&](TForm1& window) {
        for (const auto base : {account::QueueBase::Outgoing, account::QueueBase::Incoming}) {
            const account::QueueRow row(*account::openBase(base));
            row.clear();
            row.setType(16);
            row.setDestLength(100);
            row.setReadFlag("1");
            EXPECT_TRUE(row.table().insertRecord());
            // A filter that rejects every row must not hide the records from the reminders.
            row.table().setFilterHandle([](core::DTable&) { return false; });  // as a screen may have left it
        }
        trace();

        // The first round stops at the third question. "Нет" there leaves the screen active, so
        // neither "deactivate" nor "can close?" reaches the trace.
        script.answer("завершить работу?", "Да").answer("неотправленные", "Да").then([&](QWidget& question) {
            // Asked over the screen as it was.
            EXPECT_THAT(test::labelsOf(question).toStdString(), testing::HasSubstr("не обработанные"));
            EXPECT_THAT(visibleButtons(window), testing::Not(IsEmpty()));
            test::clickButton(question, "Нет");
        });
        pressKey(Qt::Key_Escape);
        EXPECT_THAT(trace(), ElementsAre("WORK got 164 ''"));

        // The second round agrees to all four questions, and only then are the screens asked.
        for (const char* question : {"завершить работу?", "неотправленные", "не обработанные", "не прочитанные"})
            script.answer(question, "Да");
        pressKey(Qt::Key_Escape);
        EXPECT_THAT(trace(), testing::Contains("can close?"));
    });
}

TEST_F(MainWindow, TheCloseBoxRunsOnlyTheFinalCommandsAndTheStateComesBack)
{
    useTracedSections();
    runWindow([&](TForm1& window) {
        window.setGeometry(30, 40, 760, 500);
        trace();
        window.close();
    });
    // Unlike Escape, the close box sends no 164, asks nothing and skips STOP, and FINAL runs ahead
    // of the deactivation.
    EXPECT_THAT(trace(), ElementsAre("FINAL()", "deactivate WORK for -", "destroy WORK@1", "destroy WORK",
                                     "destroy CODE", "destroy SHY"));

    // A second window over the same practice data, so its size can only come from what the first
    // one saved.
    runWindow([](TForm1& window) {
        EXPECT_EQ(window.size(), QSize(760, 500));
        // Saved to the configuration first, because loadState is expected to take the tree's
        // width, 311, from there.
        service(contracts::kGetLocalConfig)("State").add("Width1", 311);
        service(contracts::kSaveLocalConfig)();
        window.loadState();
        EXPECT_EQ(window.tree->width(), 311);
        window.close();
    });
}

TEST_F(MainWindow, ARefusedReloginStaysPendingAndNeedsNoQuestion)
{
    runWindow([&](TForm1&) {
        probeState().canClose = false;
        // The screen refuses to close, so the window stays up, but the wish to log in as OTHER is
        // remembered.
        service(contracts::kRelogin)({}, "OTHER");
        probeState().canClose = true;
        EXPECT_EQ(processState().relogin, "OTHER");
        // No answer is queued for this Escape: with a login pending the window closes without
        // asking.
        pressKey(Qt::Key_Escape);
    });
}

TEST_F(MainWindow, IsNotReadyWithoutAListOfModules)
{
    // The settings are written before the login and the window, whose constructor already looks
    // for the modules.
    practice.writeUserFile("mod_plug.ini", "[SEANS]\nName = x\n");
    practice.configure("Interface", "useButton", "");
    const test::LoggedIn session(practice);
    script.answer("Невозможно прочитать список модулей");
    const TForm1 window;
    EXPECT_FALSE(window.isReady());
    EXPECT_TRUE(window.toolbar->isHidden());
}

}  // namespace
}  // namespace shell
