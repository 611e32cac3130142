/*
 * Plays a user at the keyboard and mouse in an open form and checks focus, saving, closing, hot
 * keys, sub-dialogs and bound handlers. Most tests write a form, open it with a callback, and then
 * look at the stored document, at the commands the script was given, or at the questions and
 * errors shown. Where commands or questions are checked in stages, the list is taken out with
 * std::exchange so that the next stage starts empty.
 */
#include "account/user.h"
#include "contracts/form_player.h"
#include "formplayer/tests/played_form_fixture.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/values/money.h"
#include "view/views.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <gmock/gmock.h>

namespace formdesk {
namespace {

using test::pressKey;
using test::typeText;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class FormWindow : public PlayedForm {
protected:
    // The second edit is there to give Tab somewhere to go; without it the focus could not leave
    // INN.
    static inline const std::string kCheckedField =
        "object CEdit WorkName = 'INN' CheckOnSave = True ReleaseEvent = 'a' end object CEdit Top = 30 end";

    // Ы shares a key with S on the Russian layout, so these tests also prove that the shortcut
    // works while that layout is active.
    static void pressSave() { pressKey(u'Ы', Qt::ControlModifier); }
};

TEST_F(FormWindow, APaymentIsTypedSavedAndOpenedAgainFromTheKeyboard)
{
    // The controls stand in the source in the reverse of their TabOrder, so the tabs in the typed
    // text reach SUM, NAME and TEXT only if the order comes from the property.
    writeForm(R"(
        object CMemo Top = 60 WorkName = 'TEXT' TabOrder = 2 end
        object CInputFormat Top = 30 WorkName = 'NAME' TabOrder = 1 end
        object CInputFormat WorkName = 'SUM' FieldType = frmMoney TabOrder = 0 end)" +
              kButtons);
    open("", [](QWidget&) {
        typeText("1234.50\t#5 «Ёж»\tПервая строка\nвторая");
        pressSave();
        // A second press right after the first must not produce a second document, which the
        // single SOURCE entry confirms.
        pressSave();
    });
    EXPECT_EQ(stored("SUM"), "1,234-50");
    EXPECT_EQ(core::Money(stored("SUM")), 123450);
    EXPECT_EQ(stored("TEXT"), "Первая строка\\nвторая");
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre(kFirstFile));

    open(kFirstFile, [&](QWidget&) {
        EXPECT_EQ(widget("SUM").property("text").toString(), "1,234-50");
        // A text set by a script can change the format with a leading "#", but the same character
        // in a document's value has to come back as plain text.
        EXPECT_TRUE(widget("NAME").property("text").toString().startsWith("#5 "));
        EXPECT_EQ(widget("TEXT").property("plainText").toString(), "Первая строка\nвторая");
        pressKey(Qt::Key_Escape);
    });
    EXPECT_EQ(wxf::getExitWXF(), wxf::kExitCancelled);
}

TEST_F(FormWindow, ACharacterThatCannotBeStoredIsReported)
{
    writeForm("object CEdit WorkName = 'A' end object CInputFormat WorkName = 'B' end" + kButtons);
    open("", [](QWidget&) {
        typeText("Müller\tMüller");
        pressSave();
    });
    // The code page of the document has no ü, so a blank takes its place. There is one error for
    // each of the two fields.
    EXPECT_EQ(stored("A") + stored("B"), "M llerM ller");
    EXPECT_THAT(boxes.errors, SizeIs(2));
}

TEST_F(FormWindow, ARefusedValueKeepsTheFocusAndBlocksSavingButNotCancelling)
{
    writeForm(kCheckedField + kButtons);
    refusing = "a";
    open("", [&](QWidget& window) {
        // Leaves the pointer resting on Cancel, which must not excuse the checks that follow: only
        // pressing the button does.
        QTest::mouseMove(test::findButton(window, "Отмена"));
        // Three ways to leave the field: Tab, the hot key and a click on Save. Each must ask the
        // script exactly once, though saving and losing the focus could both ask, and each must
        // leave the focus in INN.
        const std::function<void()> attempts[] = {[] { typeText("\t"); }, pressSave,
                                                  [&] { test::clickButton(window, "Сохранить"); }};
        for (const auto& attempt : attempts) {
            attempt();
            settle();
            EXPECT_THAT(std::exchange(commands, {}), ElementsAre("a8"));
            EXPECT_TRUE(window.isVisible() && widget("INN").hasFocus());
        }
        // Cancelling skips the check, so no further command is noted and no file is written.
        test::clickButton(window, "Отмена");
    });
    EXPECT_THAT(commands, IsEmpty());
    EXPECT_FALSE(folder.exists(kSend + kFirstFile));
}

TEST_F(FormWindow, AHotKeyDoesNotSaveAHalfTypedDate)
{
    writeForm("object CInputFormat WorkName = 'DATE' FieldType = frmDate end" + kButtons);
    open("", [&](QWidget&) {
        // Prepared before the key press, since the message about 31.02 appears in the middle of
        // the save.
        dialogs.answer("Ошибочное значение даты");
        typeText("3102");
        pressSave();
        EXPECT_FALSE(folder.exists(kSend + kFirstFile));
        typeText("28.02.2026");
        pressSave();
    });
    EXPECT_EQ(stored("DATE"), "28.02.2026");
}

TEST_F(FormWindow, ClosingAsksAboutChangesOnlyWithCheckOnCancel)
{
    const std::string question = "Документ был изменен! Выйти без сохранения?";
    writeForm("CheckOnCancel = True On_Close = 'c' object CEdit WorkName = 'A' end");
    open("", [&](QWidget& window) {
        // Refuses Escape and the first close, then agrees to the second close. Only after that
        // does On_Close run, as c5, which has no preset answer left and gets the general one.
        boxes.answers = {0, 0, 1};
        typeText("x");
        pressKey(Qt::Key_Escape);
        settle();
        window.close();
        settle();
        EXPECT_TRUE(window.isVisible());
        window.close();
    });
    EXPECT_THAT(std::exchange(boxes.questions, {}), ElementsAre(question, question, question, "c5"));

    // Nothing was typed, so there is no question and just the closing command. The next form is
    // changed but has neither CheckOnCancel nor On_Close, so it adds nothing to the list.
    open("", [](QWidget& window) { window.close(); });
    writeForm("object CEdit WorkName = 'A' end");
    open("", [](QWidget& window) {
        typeText("x");
        window.close();
    });
    EXPECT_THAT(boxes.questions, ElementsAre("c5"));
}

TEST_F(FormWindow, TheWindowOutlivesTheScriptThatClosesIt)
{
    writeForm("On_Close = 'c' object CButton Caption = 'Готово' FunName = 'a' end");
    open("", [&](QWidget& window) {
        boxes.answerOtherwise = [&](const std::string& command) {
            if (command == "a1") {
                // Saves from inside the button's own script. The window has to stay until that
                // script returns, even when events are processed in between, so c5 comes after a1.
                wxf::saveFunc();
                settle();
                EXPECT_TRUE(window.isVisible());
            }
            return 1;
        };
        test::clickButton(window, "Готово");
    });
    EXPECT_THAT(boxes.questions, ElementsAre("a1", "c5"));
}

TEST_F(FormWindow, HotKeysReachOnlyButtonsThatCouldBeClicked)
{
    // Four buttons share one key. The first is disabled and the second is hidden. The two panels
    // name no position, so they start in the same place, and only the button on the later one, c,
    // may answer.
    writeForm(R"(
        object CButton FunName = 'a' HotKey = 113 CEnabled = False end
        object CButton FunName = 'a' HotKey = 113 IndVisible = False end
        object CPanel object CButton FunName = 'b' HotKey = 113 end end
        object CPanel object TLabel end object CButton FunName = 'c' HotKey = 113 end end)");
    const auto pressF2 = [](QWidget&) {
        pressKey(Qt::Key_F2);
        pressKey(Qt::Key_Escape);
    };
    const std::string name = queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n");
    open(name, pressF2);
    EXPECT_THAT(std::exchange(commands, {}), ElementsAre("c1"));

    // With changes disabled, the same key in the same document must run nothing.
    wxf::disableChange();
    open(name, pressF2);
    EXPECT_THAT(commands, IsEmpty());
}

TEST_F(FormWindow, EnterPressesTheFocusedButtonElseTheDefaultOne)
{
    writeForm(R"(
        object CInputFormat end
        object CButton FunName = 'a' end
        object CButton FunName = 'b' Default = True end
        object CButton ModalResult = 1 end)");
    // The first Enter is typed in the field and goes to the default button, b. One tab leads to a,
    // where Enter presses a itself. Two more tabs reach the last button, whose ModalResult ends
    // the window without a command.
    open("", [](QWidget&) { typeText("\n\t\n\t\t\n"); });
    EXPECT_THAT(commands, ElementsAre("b1", "a1"));
}

TEST_F(FormWindow, AMissingFunctionIsReported)
{
    writeForm("object CButton Caption = 'Нет' DllName = 'wxf8.dll' FunName = 'noFunc' end");
    open("", [](QWidget& window) {
        test::clickButton(window, "Нет");
        // This key asks for a function from another library, so a second error is due. The window
        // survives both and is closed by hand.
        pressKey(Qt::Key_F11, Qt::ShiftModifier);
        window.close();
    });
    EXPECT_THAT(boxes.errors, ElementsAre("Не найдена функция [DLL<wxf8.dll>,функция<noFunc>] ",
                                          "Не найдена функция [DLL<propedit.DLL>,функция<_ShowProp>] "));
}

TEST_F(FormWindow, ASubDialogRunsAgainAndAgain)
{
    writeForm("ChildForms = <item end> object CButton Caption = 'Налоги' FunName = '*TAX' end" + kButtons,
              "object TfmGen WorkName = 'TAX' object CEdit WorkName = 'KBK' end" + kButtons + "end");
    open("", [&](QWidget& window) {
        for (const char* digits : {"182", "101"}) {
            // The child window opens inside the click, so its user is queued first. End puts the
            // cursor behind what the previous round left, which turns 182 and then 101 into
            // 182101.
            dialogs.then([=](QWidget&) {
                pressKey(Qt::Key_End);
                typeText(digits);
                pressSave();
            });
            test::clickButton(window, "Налоги");
        }
        // The child's values reach the file with this save of the outer form, in a section named
        // TAX.
        pressSave();
    });
    EXPECT_EQ(stored("KBK", "TAX"), "182101");
}

TEST_F(FormWindow, ShowingARecordRunsChangeCommandsOnlyInsideContainers)
{
    writeForm(R"(
        object CEdit WorkName = 'A' ChangeEvent = 'a' end
        object TGroupBox Top = 30 object CEdit WorkName = 'A' ChangeEvent = 'b' end end
        object CCheckGroup Left = 200 WorkName = 'BITS' Items.Strings = ('1' '2') ChangeEvent = 'c' end)");
    open(queueDocument(kPaymentType, "[PAYMENT]\nA = x\nBITS = 2\n"), [&](QWidget& window) {
        // Both edits show key A, but on opening only the one inside the group box runs its
        // command.
        EXPECT_THAT(std::exchange(commands, {}), ElementsAre("b7"));
        typeText("y");
        test::clickButton(window, "1");
        // The document's 2 has the second box ticked; ticking the first adds 1.
        EXPECT_EQ(wxf::wxfGetView(object("BITS")), "3");
        window.close();
    });
    EXPECT_THAT(commands, ElementsAre("a7", "c7"));
}

TEST_F(FormWindow, RunsTheHandlersThatItsFileBinds)
{
    writeForm(R"(
        Menu = menu
        object menu: TMainMenu
          object TMenuItem Caption = 'Ничье' OnClick = PropertyClick end
          object TMenuItem Caption = 'Свойства' OnClick = PropertyClick Tag = 7 end
        end
        object CComboBox Items.Strings = ('a=1') ReleaseEvent = 'a' OnClick = ReleaseEvent end
        object CEdit Top = 30 ChangeEvent = 'b' OnEnter = ChangeEvent OnKeyDown = rbClick Tag = 7 end
        object CMemo Top = 60 WorkName = 'TEXT' ChangeEvent = 'c' OnDblClick = ChangeEvent end)");
    open("", [&](QWidget& window) {
        pressKey(Qt::Key_Down);
        // The combo box binds its click to ReleaseEvent, so choosing an entry runs the release
        // command while the focus is still inside.
        EXPECT_THAT(commands, ElementsAre("a8"));
        typeText("\t");
        settle();
        // A scroll area gets its mouse events through its viewport, so the double click has to be
        // sent there.
        QTest::mouseDClick(dynamic_cast<QAbstractScrollArea&>(widget("TEXT")).viewport(), Qt::LeftButton);
        settle();
        // Both entries are triggered, yet a single error is expected: only the entry with a Tag
        // goes on to look for the function.
        for (QAction* entry : window.findChild<QMenuBar*>()->actions())
            entry->trigger();
        window.close();
    });
    // Leaving the combo box gives the second a8, and entering the edit gives b7. Which of the two
    // comes first is left open.
    EXPECT_THAT(commands, testing::UnorderedElementsAre("a8", "a8", "b7", "c7"));
    EXPECT_THAT(boxes.errors, ElementsAre("Не найдена функция [DLL<propedit.DLL>,функция<_ShowProp>] "));
}

TEST_F(FormWindow, TheOpeningCommandChoosesTheFocus)
{
    writeForm("On_Init = 'a' object CEdit end object CEdit WorkName = 'B' end object CEdit WorkName = 'C' end");
    boxes.answerOtherwise = [&](const std::string&) {
        wxf::wxfStateView(object("B"), wxf::ViewState::Focus, true);
        // Hiding and focusing C in one call must not take the focus away from B. The lookup works
        // here because the dialog is already the current one when On_Init runs.
        wxf::wxfStateView(object("C"), wxf::ViewState::Hide | wxf::ViewState::Focus, true);
        return 1;
    };
    open("", [&](QWidget& window) {
        EXPECT_TRUE(widget("B").hasFocus());
        window.close();
    });
}

TEST_F(FormWindow, ADamagedFileIsAViewError)
{
    writeForm(kButtons);
    const std::string whole = folder.read(kData + "payment.sdm");
    // One missing byte at the end is enough to make the file unreadable. No user is queued,
    // because no window is to appear.
    folder.write(kData + "payment.sdm", whole.substr(0, whole.size() - 1));
    wxf::createView(kPaymentType, "", account::getSendPath(), "", true);
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка просмотра"));
}

TEST_F(FormWindow, AFreeStandingFormFreesItselfWhenClosed)
{
    writeForm("Caption = 'Справка' object CButton Caption = 'Закрыть' Cancel = True end");
    auto* showForm = core::getFunction(contracts::kFormPlayerLibrary, contracts::kShowForm);
    QWidget owner;
    EXPECT_FALSE(showForm(folder.path("missing.sdm"), &owner));
    ASSERT_TRUE(showForm(folder.path(kData + "payment.sdm"), &owner));

    // The form does not block its caller, so it can be found as a child of the owner. The guarded
    // pointer turns null once the dialog is deleted, and the owner is still alive then, so the
    // form must have freed itself.
    const QPointer<QDialog> window = owner.findChild<QDialog*>();
    EXPECT_TRUE(window->isVisible() && window->isWindow() && !window->isModal());
    test::clickButton(*window, "Закрыть");
    EXPECT_TRUE(test::waitUntil([&] { return !window; }));
}

}  // namespace
}  // namespace formdesk
