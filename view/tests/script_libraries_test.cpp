/*
 * Compiles small scripts and runs them against the two script libraries, checking what the
 * functions return and what they do to the view, the files and the queue. run wraps a body into
 * main, and a body often packs several results into text, so one expected string stands for a row
 * of values in order. The exports at the top are what scripts reach in the program by name, and
 * they log to calls. showPayment runs its function while a view is open; turns holds what is done
 * in a view that a script opens.
 */
#include "account/user.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/task_ini.h"
#include "kernel/data/values/var_list.h"
#include "kernel/script/runtime/var_table.h"
#include "kernel/script/script_engine.h"
#include "view/host.h"
#include "view/outer_services.h"
#include "view/tests/view_fixture.h"

namespace {

// Global because the exports have no access to the fixture, whose constructor empties it for each
// test.
std::string calls;

}  // namespace

// What scripts reach in the main program.
EXPORTED void note()
{
    calls += "plain;";
}

EXPORTED void noteNumber(int number)
{
    calls += std::to_string(number) + ';';
}

EXPORTED int noteText(const char* text)
{
    calls += std::string(text) + ';';
    // Too large for 16 bits, so a result cut short on its way to the script would show.
    return 70000;
}

EXPORTED int giveNumber()
{
    return -5;
}

EXPORTED const char* giveText()
{
    return "text";
}

EXPORTED const char* nameNumber(int number)
{
    return number == 1 ? "one" : nullptr;
}

EXPORTED int _callXTM(std::string_view caption, std::string_view file, std::string_view function,
                      std::string_view parameters, std::string_view userMenu)
{
    for (const std::string_view part : {caption, file, function, parameters, userMenu})
        (calls += part) += ';';
    return 1;
}
CHECK_EXPORT(wxf::kCallXTM, _callXTM);

namespace wxf {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class ScriptLibraries : public ViewFixture {
protected:
    ScriptLibraries() { calls.clear(); }

    /// Compiles, saves, loads and runs a function of that body, which has `task` and `text`. Gives `text`.
    std::string run(const std::string& body, core::SimpleTask* task = nullptr)
    {
        // Each call writes the same file anew, so only the latest body exists. The script's task
        // is null unless the test passes one.
        writeScript(kData + "test.qlx", "#use_dll \"wxflib5.zbl\"\n#use_dll \"ACCTLIB5.ZBL\"\n"
                                        "string main(pointer task) { string text;\n" +
                                            body + "\nreturn text; }");
        const core::ProgramHandle program = core::_loadProgram(account::remakePath("DATA\\test.qlx"));
        core::VarList arguments;
        arguments.add(task);
        core::DField result(core::FT_STRING);
        EXPECT_TRUE(core::_runProgram(program.get(), "main", &result, &arguments)) << body;
        return platform::toUtf8(result.asString());
    }
};

TEST_F(ScriptLibraries, RegisterAllTheirNames)
{
    // The counts are exact: adding a function to a library or removing one needs a new number
    // here.
    for (const auto& [library, count] : {std::pair{"wxflib5.zbl", 88}, {"acctlib5.zbl", 30}}) {
        core::VarTable table;
        ASSERT_EQ(core::getFunction(library, core::kQolRegistration)(table), 1);
        table.keepFunctionsOnly();
        EXPECT_EQ(table.entries().size(), count) << library;
        EXPECT_EQ(std::ranges::count(core::getFunction(library, core::kQolLibInfo)(), '\n'), 4);
    }
}

TEST_F(ScriptLibraries, JoinTheTextsOfMessages)
{
    boxes.answers = {1};
    // Arguments are joined into one text, so "Строка " and 5 give Строка 5, and no arguments give
    // an empty message.
    EXPECT_EQ(run(R"(errorBox("Строка ", 5); errorBox(); messageBox("Готово"); showMessage("Ждите"); hideMessage();
                     text = answerBox("Да", "?");)"),
              "1");
    EXPECT_THAT(boxes.errors, ElementsAre("Строка 5", ""));
    EXPECT_THAT(boxes.messages, ElementsAre("Готово"));
    EXPECT_THAT(boxes.questions, ElementsAre("Да?"));
    EXPECT_THAT(boxes.waits, ElementsAre("Ждите"));
    EXPECT_FALSE(boxes.waiting);
}

TEST_F(ScriptLibraries, WorkTheControlsAndSaveTheDocument)
{
    showPayment("", [&] {
        // DocNum lends its params and has them cleared again below. In the result, 12 is the
        // number read from the front of " 12ab", 1 is the parameter count and first is the
        // parameter; indexes 1 and -1 add nothing.
        findWXObject("DocNum")->params = {"first"};
        EXPECT_EQ(run(R"(WXObject sum = getWXObject("SUM"); sum.set(" 12ab"); sum.enable(0); sum.select();
                         text = sum.getName() + sum.asInt() + sum.asString(); WXObject list = getWXObject("DocNum");
                         text = text + list.getParamCount() + list.getParam(0) + list.getParam(1) + list.getParam(-1);)"),
                  "SUM12 12ab1first");
        findWXObject("DocNum")->params.clear();
        EXPECT_FALSE(control("SUM").enabled);
        EXPECT_TRUE(control("SUM").focused);
        run(R"(WXObject sum = getWXObject("SUM"); sum.filter(9);)");
        EXPECT_EQ(control("SUM").text, "\1"
                                       "9");

        // In wxfAssignParam, @500 is a literal and a plain SUM is a field to copy. setFieldSpec
        // sets part 1 behind the 7 and hands the whole field back in text, hence 7\b and not b.
        EXPECT_EQ(run(R"(wxfAssignParam("SUM, @500"); wxfSetRecord(1); wxfAssignParam("COPY,SUM");
                         wxfSetData("NOTE", 7); text = "b";
                         setFieldSpec(wxfCurTask(), wxfCurRecord(), "NOTE#1", text);
                         long copy; getFieldSpec(wxfCurTask(), wxfCurSection(), "COPY", copy);
                         string number; wxfGetData("DocNum", number);
                         text = text + " " + copy + " " + number + " " + wxfSave();)"),
                  "7\\b 500 1 1");
    });
    EXPECT_THAT(stored("c00001.req", "PAYMENT", "NOTE"), ElementsAre("7\\b"));
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre("c00001.req"));
}

TEST_F(ScriptLibraries, MoveAmongTheRecords)
{
    createPayment({"1", "2", "3"});
    showPayment("c00001.req", [&] {
        boxes.answers = {1, 1};
        // Every step starts where the one before it ended, so the order matters: deleting 2 shows
        // 3, and the new record starts empty. wxfSaveOnly has stored 1 and 3 by then, and the
        // cancelled record must not join them.
        const std::pair<std::string, std::string> steps[] = {
            {"wxfLast()", "3"},   {"wxfPrev()", "2"},          {"wxfFirst()", "1"},    {"wxfNext()", "2"},
            {"wxfDelete()", "3"}, {"wxfSelectRecord(0)", "1"}, {"wxfSaveOnly()", "1"}, {"wxfNew()", ""},
        };
        for (const auto& [call, sum] : steps) {
            EXPECT_EQ(run("text = " + call + ";"), "1") << call;
            EXPECT_EQ(control("SUM").text, sum) << call;
        }
        boxes.answers = {1};
        run("wxfCancel();");
    });
    EXPECT_THAT(stored(queuedFile(), "PAYMENT", "SUM"), ElementsAre("1", "3"));
}

TEST_F(ScriptLibraries, KeepTheRowsOfAList)
{
    showPayment("", [&] {
        findWXObject("DocNum")->params = {"SUM,3"};
        // The update turns the row of 1 into 3 and leaves the row of 2, which ends up in SUM1.
        // wxfSaveFantom then writes the file without a queue row.
        EXPECT_EQ(run(R"(WXObject list = getWXObject("DocNum"); WXObject sum = getWXObject("SUM");
                         sum.set(1); wxfAddListFields(list); sum.set(2); wxfAddListFields(list);
                         sum.set(3); wxfUpdateListFields(list); sum.set(0); wxfGetListFields(list);
                         text = sum.asString(); wxfSaveListFields(list, wxfCurRecord()); wxfSaveFantom();)"),
                  "3");
    });
    EXPECT_THAT(stored("c00001.req", "PAYMENT", "SUM1"), ElementsAre("2"));
    EXPECT_THAT(columnOf("SOURCE"), IsEmpty());
}

TEST_F(ScriptLibraries, ShowADialogOverTheCallersTaskWithEditingOn)
{
    core::SimpleTask task;
    // With the switch off, views open read-only, yet the dialog must take 42, so it turns editing
    // on for itself. The last check finds the switch off again.
    const EditingScope readOnly(false);
    turns.push_back([] {
        control("SUM").text = "42";
        saveFunc();
    });
    // The 2 is the dialog's result and the 0 is kExitSaved.
    EXPECT_EQ(run(R"(text = wxfViewDialog(task, "0", "payment.sdm", "0"); text = text + getExitWXF();)", &task), "20");
    EXPECT_EQ(task.record("PAYMENT").asString("SUM"), "42");
    EXPECT_FALSE(setChange(false));
}

TEST_F(ScriptLibraries, TakeBadHandlesAndAMissingViewForNothing)
{
    // Four ways to a bad handle: never set, the number -5 from giveNumber, what getInfoByNum gives
    // for 0, and a currency already deleted.
    for (const std::string handle : {
             "pointer bad;",
             "pointer bad; callDLL(\"frontdesk.dll\", \"giveNumber\", bad, 2);",
             "pointer bad = getInfoByNum(0);",
             "valInfo info; info.new(); pointer bad = info; info.delete();",
         }) {
        // The two names come back empty and the eight other results as 0.
        EXPECT_EQ(run(handle + R"(WXObject object = bad; valInfo currency = bad; viewHandle list = bad;
            object.set(1); list.newTable(); currency.delete();
            text = object.getName() + currency.getName() + object.asInt() + currency.getFract() + list.getRange()
                   + wxfViewDialog(bad, "", "payment.sdm", "") + removeRec(bad, "") + showTable("", bad, 0)
                   + wxfAddListFields(object) + wxfFindShablon(object, bad);)"),
                  "00000000");
    }
    // With no view open, the 1 comes from negating a missing control and the zeros from the four
    // calls after it.
    EXPECT_EQ(run(R"(wxfSetData("A", 1); wxfAssignParam("A"); wxfGetData("A", text);
                     text = text + !getWXObject("SUM") + wxfSave() + wxfNext() + wxfSetShablon() + wxfClose();)"),
              "10000");
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(ScriptLibraries, NameAmountsInTheirCurrency)
{
    writeText(kData + "curr.ini", "[Currency]\nCodeISO = USD\nCodeNum = 0840\nNAME = Доллар США\nHEAD = долла\n"
                                  "TAIL = р,ра,ров\nDETAIL = цен\nDETAIL_TAIL = т,та,тов\nFRACT = 2\n");
    // 201 is 2 dollars and 1 cent, so the two names take different endings; 505 keeps the zero in
    // 05. The final 1 shows that a deleted valInfo tests as unset.
    EXPECT_EQ(run(R"(valInfo usd; usd.new(); usd.getInfo(getISO("840"));
                     text = usd.getName() + "/" + usd.getCode() + "/" + usd.getHead() + "/" + usd.getTail() + "/"
                            + usd.makeValName(201) + "/" + usd.makeValDetail(201) + "/" + usd.makeValCurrency(505);
                     usd.delete(); text = text + "/" + !usd;)"),
              "Доллар США/0840/долла/р,ра,ров/доллара/цент/Пять  долларов 05 центов/1");
}

TEST_F(ScriptLibraries, CallFunctionsOfOtherLibraries)
{
    // The number before the argument selects the signature: 0 takes nothing, 1 a number, 3 a text,
    // and these leave out alone; 2 returns a number, 4 a text, 5 a number for a text, 6 a text for
    // a number. Arguments are converted, as 12 is to text under 5. A null text empties out. The
    // unlisted 7 calls nothing but still gives 1, while an absent function gives 0.
    const struct {
        std::string function, arguments, result, calls;
    } cases[] = {
        {"note", "0", "1kept", "plain;"},
        {"noteNumber", "1, 70000L", "1kept", "70000;"},
        {"giveNumber", "2", "1-5", ""},
        {"noteText", "3, \"abc\"", "1kept", "abc;"},
        {"giveText", "4", "1text", ""},
        {"noteText", "5, 12", "170000", "12;"},
        {"nameNumber", "6, \"1\"", "1one", ""},
        {"nameNumber", "6", "1", ""},
        {"note", "7", "1kept", ""},
        {"absent", "0", "0kept", ""},
    };
    for (const auto& [function, arguments, result, made] : cases) {
        calls.clear();
        EXPECT_EQ(run("string out = \"kept\"; text = callDLL(\"frontdesk.dll\", \"" + function + "\", out, " +
                      arguments + "); text = text + out;"),
                  result);
        EXPECT_EQ(calls, made) << function;
    }

    setMainModule("frontdesk.dll");
    EXPECT_EQ(run(R"(text = getMainModule() + callXTM("a", "b", "c", "d") + showTable("", openBase(0), 0);)"),
              "frontdesk.dll10");
    // The last part is empty because the script passes four arguments and nothing arrives for
    // userMenu.
    EXPECT_EQ(calls, "a;b;c;d;;");
}

TEST_F(ScriptLibraries, AnswerFromTheTypeRegistry)
{
    addType({{"TYPE", "30"}, {"TNAME", "LETTER"}, {"MENU", "2"}});
    // Type 30 from the line above is found by its name, isAnswer(17) leads to 16, and the unknown
    // 99 gives -1.
    EXPECT_EQ(run(R"(text = getNameByType(17) + getViewByType(17, 1) + getViewByType(17, 0) + getPrintByType(30)
                            + getStatusByType(16) + " " + getTypeByID(isAnswer(17)) + " " + getTypeByName("LETTER")
                            + " " + task2stat(2, 0) + " " + getIDByType(99, 1);)"),
              "PAYMENTpayment12 16 30 30 -1");
}

TEST_F(ScriptLibraries, QueueAndRemoveDocuments)
{
    share();
    const std::string path = run("makeAName(getSendPath(), text); unlockAName(1);");
    ASSERT_THAT(path, testing::EndsWith("c00001.req"));
    folder.write(kSend + "c00001.req", "x");
    EXPECT_EQ(run(R"(text = getSendPath() + "c00001.req"; text = appendTask(text, 16, "Новый", 0);)"), "1");
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("Новый"));

    const std::string remove = "text = removeRec(openBase(0), getSendPath());";
    {
        // A second handle on the same queue holds the row's lock, so the removal must fail and
        // leave the file alone. The block ends to let go of the lock before the next try.
        const auto other = account::openArch(account::QueueBase::Outgoing, account::getUserPath());
        ASSERT_TRUE(other && other->getFirst() && other->lockRecord());
        EXPECT_EQ(run(remove), "0");
        EXPECT_EQ(folder.read(kSend + "c00001.req"), "x");
    }
    // The row now names a file outside the send folder. Removing the row deletes the document, but
    // zbr.ini has to survive.
    account::QueueRow(queue()).setDest("..\\zbr.ini");
    EXPECT_EQ(run(remove), "1");
    EXPECT_THAT(columnOf("SOURCE"), IsEmpty());
    EXPECT_FALSE(folder.exists(kSend + "c00001.req"));
    EXPECT_TRUE(folder.exists(kUser + "zbr.ini"));
}

TEST_F(ScriptLibraries, OpenAUserWithoutTheShell)
{
    // Each try starts from a closed user. 0 means opened; an unknown user gives 3, the version.dat
    // written below gives 2, and the DATA folder gives 1.
    const auto open = [&](const std::string& user) {
        return run("closeZBR(); text = openZBR(relPath(\"\"), \"" + user + "\");");
    };
    EXPECT_EQ(open("NOBODY"), "3");
    setRights(account::Right::View);
    EXPECT_EQ(open("0"), "0");
    EXPECT_EQ(account::getUserName(), "DEFAULT");
    // The View right set above does not apply here: user 0 opens as DEFAULT with an
    // administrator's rights.
    EXPECT_EQ(account::getUserRights(), account::Right::Administrator);

    run(R"(wxfSetData("*Interface:Mark", 5); updateZBR_INIT(); closeZBR();)");
    EXPECT_THAT(readText(kUser + "zbr.ini"), testing::HasSubstr("Mark = 5"));

    folder.write(kData + "version.dat", "\xF4");
    EXPECT_EQ(open(""), "2");
    EXPECT_EQ(run(R"(text = openZBR(relPath("DATA"), "");)"), "1");
}

}  // namespace
}  // namespace wxf
