// A form's script at work on the real controls, template store and file windows.

#include "account/user.h"
#include "formplayer/tests/played_form_fixture.h"
#include "kernel/data/taskfile/simple_section.h"
#include "kernel/data/values/money.h"
#include "kernel/data/values/var_list.h"
#include "kernel/script/script_engine.h"
#include <gmock/gmock.h>

namespace formdesk {
namespace {

using test::typeText;
using testing::IsEmpty;

// The record and the section are members, so a test can fill them before a script runs and inspect
// them after the window has closed.
class FormScripts : public PlayedForm {
protected:
    FormScripts()
    {
        // The template setup names the store payees.dat and two things to keep, the NAME field and
        // the rows of the list. SUM and DATE are also the list's columns, which lets the script
        // calls move values between fields and rows by name.
        writeForm(R"(
            Shablons = <item Param = 'Получатели' end item Param = 'PAYEE,payees.dat' end
                        item Param = 'NAME' end item Param = '$~list' end>
            object CEdit WorkName = 'NAME' end
            object CInputFormat Top = 30 WorkName = 'SUM' FieldType = frmMoney end
            object CInputFormat Top = 60 WorkName = 'DATE' FieldType = frmDate end
            object CListBox Top = 90 Width = 300 WorkName = '~list'
              Params = <item Param = 'SUM,m15' end item Param = 'DATE,d10' end> end
            object CButton Left = 200 WorkName = 'browse' Caption = 'Обзор' DllName = 'wxf8.dll' FunName = 'fileSelectFunc'
              Params = <item Param = 'NAME' end item Param = 'open' end item Param = 'Файл' end
                        item Param = 'Все' end item Param = '*.*' end> end
            object CButton Left = 300 WorkName = 'plain' end)");
    }

    /// Runs statements that have `list`, `sum`, `day`, `name`, `plain`, `record` and `section`, and gives their `text`.
    std::string run(const std::string& body)
    {
        // Each call writes and loads a fresh program, so no script variables carry over, while the
        // controls keep their values. The names are looked up in the form, so this has to be
        // called while the window is open.
        writeScript(kData + "test.qlx", R"(#use_dll "wxflib5.zbl"
            string main(pointer record, pointer section) {
              WXObject list = getWXObject("~list"); WXObject name = getWXObject("NAME"); WXObject plain = getWXObject("plain");
              WXObject sum = getWXObject("SUM"); WXObject day = getWXObject("DATE"); string text;
            )" + body + " return text; }");
        core::VarList arguments;
        // Passed as pointers in the order of main's parameters, so the script changes the test's
        // own record and section.
        arguments.add(&record);
        arguments.add(&section);
        core::DField text(core::FT_STRING);
        const core::ProgramHandle program = core::_loadProgram(account::remakePath("DATA\\test.qlx"));
        EXPECT_TRUE(core::_runProgram(program.get(), "main", &text, &arguments)) << body;
        return platform::toUtf8(text.asString());
    }

    core::SimpleRecord record;
    core::SimpleSection section;
};

TEST_F(FormScripts, MoveRowsBetweenAListItsFieldsAndTheDocument)
{
    // SUM with DATE makes the first row, and SUM1 with its 7 the second. The script adds a third
    // with 500 and updates it to 600. The section is saved with all three. Then the third is
    // deleted before the record is saved, so the record has no SUM2. Loading the section brings
    // the row back, and 600 reads as 6-00.
    record = {{"SUM", "1,234-50"}, {"DATE", "01.02.2003"}, {"SUM1", "7"}};
    open("", [&](QWidget& window) {
        EXPECT_EQ(run(R"(wxfLoadListFields(list, record);
                         sum.set(500); day.set("31.12.2026"); wxfAddListFields(list);
                         sum.set(600); wxfUpdateListFields(list);
                         wxfSaveListRecords(list, section); wxfDeleteListFields(list); wxfSaveListFields(list, record);
                         wxfLoadListRecords(list, section); sum.set(0); wxfGetListFields(list);
                         text = sum.asString() + " " + day.asString();)"),
                  "6-00 31.12.2026");
        window.close();
    });
    EXPECT_EQ(section.getCount(), 3);
    EXPECT_EQ(record.asMoney("SUM"), 123450);
    EXPECT_EQ(record.asString("DATE") + '|' + record.asString("SUM1"), "01.02.2003|7");
    EXPECT_FALSE(record.has("SUM2"));
}

TEST_F(FormScripts, StoreFindAndChooseTemplates)
{
    open("", [&](QWidget& window) {
        // Storing asks for the template's name in a window, so the typing has to be queued before
        // the script runs.
        dialogs.then([](QWidget&) { typeText("Первый\n"); });
        EXPECT_EQ(run(R"(name.set("Альфа"); sum.set(500); wxfAddListFields(list); text = wxfSetShablon();)"), "1");
        dialogs.then([](QWidget&) { typeText("Второй\n"); });
        EXPECT_EQ(run(R"(name.set("Бета"); text = wxfSetShablonObj(plain);)"), "1");

        // The record selects the template by its old NAME, Бета, and the field supplies the new
        // content, Гамма.
        record = {{"NAME", "Бета"_dos}};
        EXPECT_EQ(run(R"(name.set("Гамма"); text = wxfUpdateShablon(plain, record);)"), "1");
        // This time the search goes by the template's own name. The field is emptied first, so
        // Гамма can only have come from the store.
        record = {{"SH_NAME", "Второй"_dos}};
        EXPECT_EQ(run(R"(name.set(""); text = wxfFindShablon(plain, record); text = text + name.asString();)"),
                  "1Гамма");

        // A bare Enter takes the template already selected in the list, which is the first, with
        // Альфа.
        dialogs.then([](QWidget&) { typeText("\n"); });
        EXPECT_EQ(
            run(R"(text = wxfGetShablon(); string row; wxfGetData("SUM", row); text = text + name.asString() + row;)"),
            "1Альфа500");
        // Closing the list without a choice must give 0.
        dialogs.then([](QWidget& list) { list.close(); });
        EXPECT_EQ(run("text = wxfGetShablonObj(plain);"), "0");
        window.close();
    });
    EXPECT_THAT(boxes.messages, testing::Each("Данные записаны в справочник"));
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(FormScripts, ChooseAFileAndShowIt)
{
    writeText("note.txt", "Памятка");
    open("", [&](QWidget& window) {
        // The click below opens the file window and waits in it, so the path is queued beforehand.
        // The button's first parameter, NAME, is the field that receives the path.
        dialogs.then([&](QWidget&) { typeText(QString::fromStdString(folder.path("note.txt")) + '\n'); });
        test::clickButton(window, "Обзор");
        dialogs.then([](QWidget& viewer) { viewer.close(); });
        // The result is the chosen path with the viewer's 1 behind it. Only the end is compared,
        // since the folder differs from run to run.
        EXPECT_THAT(run("text = name.asString(); text = text + viewFile(text);"), testing::EndsWith("note.txt1"));
        window.close();
    });
}

}  // namespace
}  // namespace formdesk
