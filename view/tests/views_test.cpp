/*
 * Covers how views are chosen, chained and nested, and how scripts, links and lists act on them.
 * Pages that follow or open inside another are queued in `turns`, and the fixture's destructor
 * fails a test whose queued page was never shown, so some tests rely on that instead of a check of
 * their own. Scripts reach C++ through ask(), whose question lands in `boxes`; answerOtherwise can
 * then open another view or raise a command while the script is still running.
 */
#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "view/field_references.h"
#include "view/list_fields.h"
#include "view/templates.h"
#include "view/tests/view_fixture.h"

namespace wxf {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::SizeIs;

class Views : public ViewFixture {
protected:
    Views()
    {
        forms["bank.sdm"] = [](WXF& form) { addPage(form, {"SetBank"}, {"BIC"}); };
    }

    static void exitWith(int code)
    {
        // The exit code travels as the first parameter of the button, so a button is made up for
        // it.
        WXObject button;
        button.params = {std::to_string(code)};
        EXPECT_EQ(exitFunc(&button), 1);
    }

    void addChain()
    {
        addType({{"TYPE", "16"}, {"STEP", "chain.stp"}});
        // Step 1 is the payment and leads to 2; step 2 is the bank page and leads back to 1 or on
        // to 9. There is no step 9, so the chain ends there.
        writeText(kData + "chain.stp", "[STEP]\nFORM = payment\nNEXT = 2\n[STEP]\nFORM = bank\nPREV = 1\nNEXT = 9\n");
    }
};

TEST_F(Views, ReportsWhatCannotBeShown)
{
    addType({{"TYPE", "1"}, {"VIEW", "absent"}});
    addType({{"TYPE", "2"}, {"DLL", "asking_library.dll"}});
    EXPECT_EQ(createView(kPaymentType, "gone.req", account::getSendPath(), "", true), ShowResult::Failed);
    EXPECT_EQ(createView(1, "", account::getSendPath(), "", true), ShowResult::Failed);
    EXPECT_EQ(createView(2, "", account::getSendPath(), "", true), ShowResult::Failed);
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка чтения запроса", "Ошибка просмотра", HasSubstr("_showTask")));
}

TEST_F(Views, TypeWithoutAViewIsShownAsText)
{
    const std::string name = queueDocument(kPaymentAnswerType, "Принято");
    EXPECT_EQ(createView(kPaymentAnswerType, name, account::getSendPath(), "", true), ShowResult::AsText);
    EXPECT_THAT(boxes.viewedFiles, ElementsAre("Принято"));
}

TEST_F(Views, ChainGoesForwardAndBackOnOneFile)
{
    addChain();
    // The payment's turn below runs first. Code 3 then goes back from the bank page to the
    // payment, which must still show 100, and code 1 goes forward to the bank page and out of the
    // chain.
    turns = {
        [] {
            control("BIC").text = "044";
            exitWith(3);
        },
        [] {
            EXPECT_EQ(control("SUM").text, "100");
            exitWith(1);
        },
        [] { exitWith(1); },
    };
    const ShowResult result = showPayment("", [] {
        control("SUM").text = "100";
        exitWith(1);
    });
    EXPECT_EQ(result, ShowResult::AsForm);
    EXPECT_THAT(columnOf("SOURCE"), SizeIs(1));
    EXPECT_THAT(stored(queuedFile(), "SetBank", "BIC"), ElementsAre("044"));
}

TEST_F(Views, ReadOnlyChainStaysReadOnly)
{
    addChain();
    const std::string name = queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n");
    const EditingScope readOnly(false);
    turns = {[] {
        EXPECT_EQ(saveFunc(), 0);
        closeFunc();
    }};
    showPayment(name, [&] {
        // The exit code is set to 1 after the close, and that takes the chain on to the bank page,
        // where the turn above finds saving still refused.
        closeWindow();
        setExitWXF(1);
    });
}

TEST_F(Views, SettingsDialogLeavesTheWritingToItsCaller)
{
    core::TaskINI& settings = *account::getZBR_INIT();
    turns = {[] {
        setAsFunc();
        closeFunc();
    }};
    EXPECT_EQ(viewDialog(settings, "", "bank.sdm", "absent.qlx"), ShowResult::AsForm);
    EXPECT_EQ(getExitWXF(), kExitCancelled);
    EXPECT_FALSE(settings.isModified());

    turns = {[] {
        control("BIC").text = "044";
        saveFunc();
    }};
    viewDialog(settings, "", "bank.sdm", "");
    EXPECT_TRUE(settings.isModified());
    EXPECT_EQ(account::settingText("SetBank", "BIC"), "044");
    // The new value is in memory and marked as modified, but zbr.ini on disk is untouched until
    // the caller writes it.
    EXPECT_THAT(readText(kUser + "zbr.ini"), testing::Not(HasSubstr("044")));
    EXPECT_THAT(columnOf("ID"), IsEmpty());
}

TEST_F(Views, RaisesEventsInOrderAndNeverWithinACommand)
{
    addType({{"TYPE", "16"}, {"VIEW", "payment"}, {"DLL", "asking_library.dll"}});
    writeAskingScript("payment.qlx", "int on(pointer o, int code) { return ask(code); }");
    forms["payment.sdm"] = [](WXF& form) {
        buildPayment(form);
        WXDialog& page = form.mainDialog();
        page.onOpen = page.onNew = page.onShow = page.onClose = "on";
    };
    boxes.answerOtherwise = [](const std::string& event) {
        std::vector<WinText> lines;
        if (!event.starts_with('_')) {
            // Raised while a script is already running, the command reports 1 without being
            // executed: no extra question appears in the list below. Calls from the DLL, which
            // start with an underscore, are left out.
            EXPECT_EQ(wxfCommand(nullptr, "on", ViewEvent::Change), 1);
            EXPECT_TRUE(wxfLoadList(*findWXObject("SUM"), "on", lines));
        }
        return 0;
    };
    turns = {[] { closeFunc(); }};
    wxfShowTask(kPaymentType, "", account::getSendPath(), "", true);
    EXPECT_THAT(boxes.questions, ElementsAre("2", "_addInit 16", "4", "3", "5", "_closeInit"));
}

TEST_F(Views, CheckThatRefusesOrDiesBlocksTheSave)
{
    // The first refuses without a message. The second calls itself without end, so it is broken
    // off with one error. A name that the script lacks, as in the last case, does not block the
    // save.
    writeAskingScript("payment.qlx", R"(
        int refuses(pointer o, int code) { return 0; }
        int dies(pointer o, int code) { return dies(o, code); }
    )");
    showPayment("", [&] {
        control("SUM").releaseCommand = "refuses";
        EXPECT_EQ(saveFunc() + nextFunc(), 0);
        EXPECT_TRUE(control("SUM").focused);
        EXPECT_THAT(boxes.errors, IsEmpty());

        control("SUM").releaseCommand = "dies";
        EXPECT_EQ(saveFunc(), 0);
        EXPECT_THAT(boxes.errors, SizeIs(1));

        control("SUM").releaseCommand = "absent";
        EXPECT_EQ(saveFunc(), 1);
    });
}

TEST_F(Views, OuterViewGoesOnAfterOneOpenedByItsScript)
{
    createPayment({"1", "2"});
    writeAskingScript("payment.qlx", "int button(pointer o, int code) { return ask(code); }");
    boxes.answerOtherwise = [&](const std::string&) {
        core::SimpleTask other;
        turns = {[] { saveFunc(); }};
        return static_cast<int>(viewDialog(other, "", "bank.sdm", ""));
    };
    showPayment("c00001.req", [&] {
        nextFunc();
        // The 2 is the inner view's ShowResult, handed back as the script's own result.
        EXPECT_EQ(wxfCommand(nullptr, "button", ViewEvent::Button), 2);
        EXPECT_EQ(getField(getWXF_Task(), getWXF_Section(), "EXTRA:NOTE"), "of 2");

        getWXF_Section()->getFirst();  // as a script that adds the records up would
        // The section now stands on record 1 while the screen shows record 2. The save has to
        // follow the screen, or 22 would land in the first payment.
        control("SUM").text = "22";
        control("EXTRA:NOTE").text = "of 22";
        saveFunc();
    });
    EXPECT_THAT(stored(queuedFile(), "PAYMENT", "SUM"), ElementsAre("1", "22"));
    EXPECT_THAT(stored(queuedFile(), "EXTRA", "NOTE"), ElementsAre("of 1", "of 22"));
}

TEST_F(Views, OuterViewOutlivesItsRecordDeletedInAnInnerOne)
{
    createPayment({"1", "2"});
    showPayment("c00001.req", [&] {
        nextFunc();
        boxes.answers = {1};
        turns = {[] { EXPECT_EQ(deleteFunc() + saveFunc(), 2); }};
        // The inner view works on the same task object, so it removes the very record the outer
        // view stands on. The outer view must move to the remaining one, or its save would use a
        // record that is gone.
        viewDialog(*getWXF_Task(), "", "payment.sdm", "");
        ASSERT_EQ(getWXF_Record(), getWXF_Section()->at(0));
        saveFunc0();
    });
    EXPECT_THAT(stored(queuedFile(), "PAYMENT", "SUM"), ElementsAre("1"));
}

TEST_F(Views, FaultyRecordDoesNotHoldOneWhoOnlyLooks)
{
    createPayment({"1", "2"});
    writeAskingScript("payment.qlx", "int refuses(pointer o, int code) { return 0; }");
    const EditingScope readOnly(false);
    showPayment("c00001.req", [] {
        // In an editable view this check would make nextFunc return 0; a read-only view must move
        // on regardless.
        control("SUM").releaseCommand = "refuses";
        nextFunc();
        EXPECT_EQ(control("SUM").text, "2");
        closeFunc();
    });
}

TEST_F(Views, FollowsLinksBetweenObjects)
{
    showPayment("", [] {
        WXObject button;
        button.params = {"#EXTRA:NOTE"};
        WXObject* note = getWXF()->dialogs[1]->objects[0].get();
        EXPECT_EQ(findWXParent(&button), note);
        button.params = {"#SUM"};
        // SUM now leads to itself, and the search has to end with null instead of following the
        // link forever.
        findWXObject("SUM")->params = {"#SUM"};
        EXPECT_EQ(findWXParent(&button), nullptr) << "a ring";
        EXPECT_EQ(getShablonFunc() + setShablonFunc(nullptr), 0) << "the page has no templates";
        closeFunc();
    });
}

TEST_F(Views, ListRowsMoveBetweenControlsKeysAndRecords)
{
    forms["payment.sdm"] = [](WXF& form) {
        // Column A is 3 wide with nothing after it and B is 2 wide plus a blank, so a row has 6
        // characters. Gone has no control on the page and takes no room.
        addPage(form, {"PAYMENT"}, {"A", "B", "~list"}).objects.back()->params = {"A,s3,Title", "B,2", "Gone,1"};
    };
    showPayment("", [] {
        WXObject* list = findWXObject("~list");
        // Row 0 uses the bare keys and later rows add their number. Row 3 has no keys, so loading
        // stops there and A4 is never reached.
        core::SimpleRecord record{{"A", "a"}, {"B1", "b1"}, {"A2", "a2"}, {"B2", "b2"}, {"A4", "beyond a gap"}};
        loadListFields(list, &record);
        EXPECT_THAT(control("~list").rows, ElementsAre("a     ", "   b1 ", "a2 b2 "));

        control("~list").row = 2;
        getListFields(list);
        EXPECT_EQ(control("A").text + control("B").text, "a2b2");
        deleteListFields(list);
        control("~list").row = 0;
        control("A").text = "too long";
        updateListFields(list);
        saveListFields(list, &record);
        // "too long" is cut to the 3 characters of its column. The keys of the deleted third row
        // must go from the record too, or they would come back at the next load.
        EXPECT_EQ(record.asString("A") + record.asString("B") + record.asString("B1"), "toob2b1");
        EXPECT_FALSE(record.has("A2") || record.has("B2"));

        core::SimpleSection section;
        // Appends a third row, which becomes a third record. Deleting that record leaves the two
        // rows expected after loading.
        addListFields(list);
        saveListRecords(list, &section);
        section.del();
        loadListRecords(list, &section);
        EXPECT_THAT(control("~list").rows, ElementsAre("toob2 ", "   b1 "));
        // The section that the open view itself is showing is refused as a target.
        EXPECT_EQ(saveListRecords(list, getWXF_Section()), 0);
        closeFunc();
    });
}

}  // namespace
}  // namespace wxf
