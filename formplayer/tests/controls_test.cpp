/*
 * Compiles short form sources and checks the controls they become: what the engine lists, what
 * they hold, accept and show, and where they stand. Tests that need no document call load and then
 * reach an engine object by its WorkName. The others write a form first and hand open a callback
 * that plays the user while the window is up, so what was saved or noted is checked after open
 * returns, or between steps of the callback. Commands from the form's script arrive in commands as
 * function name plus event code, so "a7" is function a called with code 7.
 */
#include "formplayer/tests/played_form_fixture.h"
#include "tests/support/qt/font_setup.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <gmock/gmock.h>

namespace formdesk {
namespace {

using test::pressKey;
using test::typeText;
using testing::ElementsAre;
using wxf::wxfGetView;
using wxf::wxfSetView;

class FormControls : public PlayedForm {
protected:
    // Joins the shown texts with a bar, so one string comparison checks entries, order and count.
    // The cast is to a reference, so a control that is not a combo box throws instead of giving an
    // empty list.
    [[nodiscard]] QString entriesOf(std::string_view name) const
    {
        const auto& combo = dynamic_cast<QComboBox&>(widget(name));
        QStringList entries;
        for (int i = 0; i < combo.count(); ++i)
            entries << combo.itemText(i);
        return entries.join('|');
    }
};

TEST_F(FormControls, TheEngineSeesOneFlatListForEachPage)
{
    // Forty entries overshoot on purpose: the object is expected to keep 32 of them.
    std::string fortyParams;
    for (int i = 0; i < 40; ++i)
        fortyParams += "item Param = 'п' end ";
    const wxf::WXDialog& page = load(R"(
        Comment = 'Счёт № #N#' TypeDialog = tdMultiple On_Show = 'shown' Shablons = <item Param = 'x' end>
        ParamList = <item Name = 'N' Value = '&N' end> ChildForms = <item end item end>
        object CPanel DisableMode = True
          object CEdit WorkName = 'A' Params = <)" +
                                         fortyParams + R"(> end
          object CRadioGroup WorkName = 'B' Items.Strings = ('1' '2') end
        end
        object CButton WorkName = 'C' end)",
                                     "object TfmGen WorkName = 'ONE' end object TfmGen WorkName = 'TWO' end");
    // Turns each object into its name plus marks, "=" for a data control and "!" for DisableMode.
    // The nameless panel thus gives "!", its children follow at the same level without inheriting
    // the mark, and two nameless data entries come after B, as many as the group has items. Button
    // C has no mark at all.
    test::Texts objects;
    for (const auto& each : page.objects)
        objects.push_back(each->name + (each->kind == wxf::ObjectKind::Data ? "=" : "") +
                          (each->disableMode ? "!" : ""));
    EXPECT_THAT(objects, ElementsAre("!", "A=", "B=", "=", "=", "C"));
    EXPECT_EQ(object("A").params, test::Texts(32, "п"_dos));
    EXPECT_EQ(loaded->comment, "Счёт N #N#"_dos);
    EXPECT_EQ(page.onShow, "shown");
    EXPECT_THAT(page.templates->params, ElementsAre("x"));

    // The main page and its two child forms. A shorter list must stop the test here, since the
    // next lines index into it.
    ASSERT_EQ(loaded->dialogs.size(), 3u);
    EXPECT_EQ(loaded->dialogs[2]->name, "TWO");
    EXPECT_FALSE(loaded->dialogs[2]->templates);
    EXPECT_TRUE(loaded->inits[0].multiRecord && !loaded->inits[1].multiRecord);
    EXPECT_EQ(loaded->inits[0].items.at(0).value, "&N");
}

TEST_F(FormControls, GiveBackWhatTheyWereSetTo)
{
    // Each row gives the control, its value as designed, the value set and the value then read.
    // MaxLength does not cut a value set by code. Line breaks travel as a backslash and an n. A
    // check box takes its text as a number: "yes" counts as 0, "-2" as checked. Likewise an empty
    // text picks radio item 0, while -1 picks none. A combo box gives the part after "=", keeps an
    // unlisted 7, and resolves the doubled name a to its first value, 1. The text "#~m=2" replaces
    // the format, not the value, so 15 turns from 0,0015 into 0=15.
    const struct {
        std::string control;
        std::string designed, set, read;
    } cases[] = {
        {"CEdit Text = 'abc' MaxLength = 3", "abc", "longer than typed", "longer than typed"},
        {"CMemo Lines.Strings = ('a' 'b')", "a\\nb", "c\\n\\nd", "c\\n\\nd"},
        {"CCheckBox Checked = True", "1", "yes", "0"},
        {"CCheckBox", "0", "-2", "1"},
        {"CCheckGroup ItemValue = 5 Items.Strings = ('a' 'b')", "5", "2", "2"},
        {"CRadioGroup Items.Strings = ('a' 'b')", "-1", "", "0"},
        {"CRadioGroup ItemIndex = 1 Items.Strings = ('a' 'b')", "1", "-1", "-1"},
        {"CRadioButton Checked = True", "", "1", ""},
        {"CButton Caption = 'a'", "a", "b", "b"},
        {"CComboBox Items.Strings = ('a=1' 'b=2') ItemIndex = 1", "2", "7", "7"},
        {"CComboBox Collection = <item Name = 'a' Value = '1' end item Name = 'a' Value = '2' end>", "", "a", "1"},
        {"CInputFormat Format = '~u3' FieldType = frmMoney", "0-00", "123450", "1,234-50"},
        {"CInputFormat FieldType = frmMoney Format = '~m,4' Value = '15'", "0,0015", "#~m=2", "0=15"},
        {"CListBox", "", "+row", ""},
    };
    // Each pass compiles and loads a new form in place of the last, so X has to be looked up again
    // every time. The control's source is printed on failure to tell the rows apart.
    for (const auto& [control, designed, set, read] : cases) {
        load("object " + control + " WorkName = 'X' end");
        EXPECT_EQ(wxfGetView(object("X")), designed) << control;
        wxfSetView(object("X"), set);
        EXPECT_EQ(wxfGetView(object("X")), read) << control;
    }
}

TEST_F(FormControls, TypingObeysLengthCaseAndAScriptsFilter)
{
    // A takes abc of abcd and raises it to ABC. The filter set on B lets only the letter through
    // from 1я2. In C a line break uses two of the six places: x, the break and yz1 fill it, so the
    // pasted 2 and the typed 3 are both dropped.
    const wxf::WXDialog& page = load(R"(
        object CEdit WorkName = 'A' MaxLength = 3 CharCase = ecUpperCase end
        object CInputFormat WorkName = 'B' CharCase = ecLowerCase end
        object CMemo WorkName = 'C' MaxLength = 6 end)");
    wxfSetView(object("B"), "\1r");
    // The keys go to whichever control has the focus, so the window must be active before the
    // typing starts. The tabs in the text then move from A to B to C.
    test::showActive(*page.formObject.control->widget());
    typeText("abcd\t1я2\tx\n");
    QApplication::clipboard()->setText("yz12");
    pressKey(Qt::Key_V, Qt::ControlModifier);
    typeText("3");
    EXPECT_EQ(wxfGetView(object("A")) + wxfGetView(object("B")) + wxfGetView(object("C")), "ABCяx\\nyz1"_dos);
}

TEST_F(FormControls, StatesApplyInTheirOrderAndOnlyMarkedControlsAreChecked)
{
    using enum wxf::ViewState;
    // A starts disabled by its IndEnabled property. Both then get Enable and Lock in a single
    // call, after which the edit is still disabled but the button is enabled.
    load("object CEdit WorkName = 'A' ReleaseEvent = 'a' IndEnabled = False end object CButton WorkName = 'B' end");
    EXPECT_FALSE(widget("A").isEnabled());
    for (const char* name : {"A", "B"})
        wxf::wxfStateView(object(name), Enable | Lock, true);
    EXPECT_FALSE(widget("A").isEnabled());
    EXPECT_TRUE(widget("B").isEnabled());
    // A names a ReleaseEvent but has no CheckOnSave, so the check has to let it pass.
    EXPECT_TRUE(wxf::wxfCheckView(object("A")));
}

TEST_F(FormControls, AComboBoxListsThePayersAccountsAndKeepsAnUnlistedOne)
{
    // The combo box's Params name the source, the shown column, the value column, the document key
    // and the column to match with it. PAYER = 1 keeps the rows with Code 1, which are 401 and
    // 403, and drops 402. The document's own account, 999, is in none of them.
    writeText(kData + "accounts.ini", "[A]\nACC = 401\nName = Свой\nCode = 1\n[A]\nACC = 402\nName = Чужой\nCode = 2\n"
                                      "[A]\nACC = 403\nName = Второй\nCode = 1\n");
    writeForm(R"(object CComboBox WorkName = 'ACC' ChangeEvent = 'a' Params = <item Param = '<accounts>' end
        item Param = 'Name' end item Param = 'ACC' end item Param = 'PAYER' end item Param = 'Code' end> end)" +
              kButtons);
    open(queueDocument(kPaymentType, "[PAYMENT]\nACC = 999\nPAYER = 1\n"), [&](QWidget& window) {
        EXPECT_EQ(entriesOf("ACC"), "Свой|Второй");
        // Opening the list and leaving it with Escape must neither change the value nor run the
        // change command.
        dynamic_cast<QComboBox&>(widget("ACC")).showPopup();
        pressKey(Qt::Key_Escape);
        test::showActive(window);
        // The letter begins the entry Второй, yet typing it must not select that entry: the value
        // stays 999. From this unlisted value the first Down goes to 401 and the second to 403,
        // which makes two change commands and stores 403.
        typeText("В");
        EXPECT_EQ(wxfGetView(object("ACC")), "999");
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_Down);
        pressKey(Qt::Key_S, Qt::ControlModifier);
    });
    EXPECT_EQ(stored("ACC"), "403");
    EXPECT_THAT(commands, ElementsAre("a7", "a7"));
}

TEST_F(FormControls, AComboBoxReadsItsListFileOrSaysThatItCannot)
{
    // The form spells the name in capitals and with a backslash, and the file must still be found.
    // Its lines replace the designed entry old=0 instead of joining it.
    folder.write(kData + "kinds.lst", "Срочно=1\r\nПочтой=2\r\n"_win.bytes());
    // The answer is queued before load because the message about the second box's missing file
    // comes up during loading.
    dialogs.answer("Невозможно открыть файл data\\none.lst");
    load(R"(object CComboBox WorkName = 'A' InitListFile = 'data\KINDS.LST' Items.Strings = ('old=0') end
            object CComboBox InitListFile = 'data\none.lst' end)");
    EXPECT_EQ(entriesOf("A"), "Срочно|Почтой");
}

TEST_F(FormControls, AListBoxChangesTheRowThatTheUserChose)
{
    writeForm(R"(object CListBox Left = 8 Top = 8 Width = 300 Height = 150 WorkName = '~list' ChangeEvent = 'a'
        Params = <item Param = 'NAME,s6,Имя' end item Param = 'DATE,d10' end> end)");
    open("", [&](QWidget& window) {
        wxf::WXObject& list = object("~list");
        // The first character is the operation: "+" appends a row and "#" empties the list, so
        // Ноль is gone before the three lasting rows arrive. Changes made this way run no command,
        // as the next check shows.
        for (const std::string_view row : {"+Ноль"_dos, "#"_dos, "+Первый01.02.2003"_dos, "+Второй"_dos, "+Третий"_dos})
            wxfSetView(list, row);
        EXPECT_TRUE(commands.empty());
        test::saveScreenshot(window, "form-list");

        // The last row added, Третий, is the chosen one, so Up moves to Второй and runs the change
        // command once. Reading the first row must not move that choice: "-" then removes Второй,
        // Третий becomes current and "*" overwrites it. This leaves Первый and Другой, and the
        // read after them gives an empty text.
        pressKey(Qt::Key_Up);
        EXPECT_THAT(commands, ElementsAre("a7"));
        EXPECT_EQ(wxfGetView(list, wxf::ListRow::First), "Первый01.02.2003"_dos);
        wxfSetView(list, "-");
        wxfSetView(list, "*Другой31.12.2026"_dos);
        EXPECT_EQ(wxfGetView(list, wxf::ListRow::Next), "Другой31.12.2026"_dos);
        EXPECT_EQ(wxfGetView(list, wxf::ListRow::Next), "");
        pressKey(Qt::Key_Escape);
    });
}

TEST_F(FormControls, AComboBoxAsksItsIdleScriptAtEveryDropDown)
{
    writeForm("object CComboBox WorkName = 'KIND' LoadListEvent = 'kinds' end");
    writeScript(kData + "payment.qlx", R"(#use_dll "asking_library.zbl"
        int busy(pointer o, int code) { return ask("busy"); }
        int kinds(pointer o, int number, string& name, string& value)
        {
            name = "Срочно";
            value = "1";
            return ask(number);
        })");
    // The script is asked for one entry after another until it answers 0. Opening the form uses 1
    // and 0, which gives one entry. The drop down uses 1, 1 and 0, which gives two, and proves
    // that the list was built anew.
    boxes.answers = {1, 0, 1, 1, 0};
    open(queueDocument(kPaymentType, "[PAYMENT]\nKIND = 1\n"), [&](QWidget& window) {
        auto& combo = dynamic_cast<QComboBox&>(widget("KIND"));
        EXPECT_EQ(combo.currentText(), "Срочно");
        combo.showPopup();
        combo.hidePopup();
        EXPECT_EQ(entriesOf("KIND"), "Срочно|Срочно");

        // The preset answers are used up, so this runs while the script waits inside busy. Opening
        // the list now must not call the script a second time: the last question is still busy,
        // and the two entries stay.
        boxes.answerOtherwise = [&](const std::string&) {
            combo.showPopup();
            combo.hidePopup();
            return 1;
        };
        wxf::wxfCommand(nullptr, "busy", wxf::ViewEvent::Button);
        EXPECT_EQ(boxes.questions.back(), "busy");
        EXPECT_EQ(entriesOf("KIND"), "Срочно|Срочно") << "a busy script leaves the entries";
        window.close();
    });
}

TEST_F(FormControls, KeepTheirDesignedPlacesOrDockToTheEdges)
{
    writeForm(R"(
        Caption = 'Все элементы' ClientWidth = 520 ClientHeight = 340 Menu = menu Font.Height = -12
        object menu: TMainMenu
          object TMenuItem Caption = 'Документ' object TMenuItem Caption = 'Печать' OnClick = MenuClickClick end end
        end
        object CPanel Align = alTop Height = 30 Caption = 'Заголовок' Color = clInfoBk Font.Style = [fsBold] end
        object bottom: CPanel Align = alBottom Height = 40 BevelOuter = bvNone
          object CBevel Align = alTop Height = 2 Shape = bsTopLine end
          object CButton Left = 430 Top = 8 Width = 80 Caption = 'Закрыть' Cancel = True end
        end
        object TGroupBox Left = 8 Top = 38 Width = 280 Height = 140 Caption = ' Получатель '
          object TLabel Left = 10 Top = 24 Caption = '&Сумма' FocusControl = sum end
          object sum: CInputFormat Left = 80 Top = 20 Width = 190 WorkName = 'SUM' FieldType = frmMoney end
          object TLabel Left = 10 Top = 52 Caption = 'Счёт' Font.Color = clNavy end
          object CComboBox Left = 80 Top = 48 Width = 190 WorkName = 'ACC' end
          object CEdit Left = 80 Top = 76 Width = 190 WorkName = 'ACC' ReadOnly = True Color = clBtnFace end
          object CCheckBox Left = 10 Top = 108 Caption = 'Срочно' end
          object TShape Left = 250 Top = 106 Width = 20 Height = 20 Shape = stCircle Brush.Color = clLime end
        end
        object CRadioGroup Left = 296 Top = 38 Width = 216 Height = 66 Caption = 'Вид' Columns = 2
          Items.Strings = ('Почтой' 'Телеграфом' 'Электронно') end
        object CCheckGroup Left = 296 Top = 112 Width = 216 Height = 66 Caption = 'Копии' Items.Strings = ('Банку' 'Себе') end
        object CMemo Left = 8 Top = 186 Width = 200 Height = 106 WorkName = 'TEXT' end
        object CListBox Left = 216 Top = 186 Width = 296 Height = 106 WorkName = '~list'
          Params = <item Param = 'SUM,m15,Сумма' end item Param = 'DATE,d10,Дата' end> end)");
    open(queueDocument(kPaymentType, "[PAYMENT]\nSUM = 123450\nACC = 40702810\nTEXT = Оплата\\nпо счёту\n"),
         [&](QWidget& window) {
             test::saveScreenshot(window, "form-controls");
             // Docked to the bottom of a 520 by 340 client area, a panel 40 high starts at 300.
             // Growing the window by 30 and 20 makes it 550 wide and moves it to 320. The SUM
             // field is not docked, so it keeps its place, counted from its group box.
             const QWidget* bottom = window.findChild<QWidget*>("bottom");
             EXPECT_EQ(bottom->geometry(), QRect(0, 300, 520, 40));
             window.resize(window.size() + QSize(30, 20));
             settle();
             EXPECT_EQ(bottom->geometry(), QRect(0, 320, 550, 40));
             EXPECT_EQ(widget("SUM").geometry(), QRect(80, 20, 190, 21));
             window.close();
         });
}

TEST_F(FormControls, CourierKeepsItsColumnsWhereTheFaceStandingInIsProportional)
{
    // The first run only prepares the fonts and starts this same test again under that
    // environment. The checks below the block belong to the second run.
    if (!test::isRerun()) {
        const QFontInfo proportional(QApplication::font());
        if (proportional.fixedPitch())
            GTEST_SKIP() << "this machine has no proportional font";
        // A machine that has neither Courier nor the face the player puts in its place.
        const test::ProportionalFontSetup setup({"Courier New", "Courier", "Liberation Mono"}, proportional.family());
        std::string output;
        const test::RerunOutcome outcome = test::rerunThisTest(setup.environment(), output);
        // A skip in the second run is passed on as a skip, together with its reason, and is not
        // counted as a failure.
        if (outcome == test::RerunOutcome::Skipped)
            GTEST_SKIP() << output;
        EXPECT_EQ(outcome, test::RerunOutcome::Passed) << output;
        return;
    }

    if (!QFontInfo(QFontDatabase::systemFont(QFontDatabase::FixedFont)).fixedPitch())
        GTEST_SKIP() << "this machine has no fixed font besides the missing ones";
    // Makes sure that the replacement is in force, as the checks after it would otherwise hold on
    // a machine that simply has the font.
    ASSERT_FALSE(QFontInfo(QFont("Liberation Mono")).fixedPitch()) << "the font setup took no effect";
    const wxf::WXDialog& page = load(R"(
        object CEdit WorkName = 'A' Font.Name = 'Courier New' Font.Height = -13 Font.Style = [fsBold] end
        object CMemo WorkName = 'B' Font.Name = 'Courier' end
        object label: TLabel Caption = 'Сумма' Font.Name = 'Arial' Font.Height = -13 end)");
    // Both Courier names must end in a fixed face, and the size of 13 and the bold style must
    // survive the change of face. The Arial label has to stay proportional, which shows that the
    // fixed face is not given to everything.
    const QFont fixed = widget("A").font();
    EXPECT_TRUE(QFontInfo(fixed).fixedPitch());
    EXPECT_TRUE(fixed.pixelSize() == 13 && fixed.bold());
    EXPECT_TRUE(QFontInfo(widget("B").font()).fixedPitch());
    EXPECT_FALSE(QFontInfo(page.formObject.control->widget()->findChild<QWidget*>("label")->font()).fixedPitch());
}

}  // namespace
}  // namespace formdesk
