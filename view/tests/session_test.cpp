/*
 * Takes payment documents through opening, editing, saving and closing, then compares the request
 * file, the queue row and the counter in share.ini, which have to agree. A lambda given to
 * showPayment runs as the user's turn while the window is up; the checks after the call see what
 * remains once it has closed. Questions take their replies from boxes.answers in order, so a test
 * has to set them before the call that asks.
 */
#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "tests/support/full_disk.h"
#include "tests/support/second_process.h"
#include "view/field_references.h"
#include "view/tests/view_fixture.h"

#include <filesystem>

namespace wxf {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;

class Session : public ViewFixture {
protected:
    static constexpr char kFirst[] = "c00001.req";

    // Changes the current record behind the control on screen, so that a test can see whether a
    // save keeps this value or the control's older one.
    static void setData(std::string_view reference, std::string_view text)
    {
        EXPECT_TRUE(setField(getWXF_Task(), getWXF_Record(), reference, text));
    }

    [[nodiscard]] std::string firstFile() const { return folder.read(kSend + kFirst); }
};

/// The same with and without the share mode, in which numbers come from different places.
class Numbering : public Session, public testing::WithParamInterface<bool> {
protected:
    Numbering()
    {
        if (GetParam())
            share();
        // Both modes start from 4, so the first number given out is 5.
        setCounter(4);
    }
};
INSTANTIATE_TEST_SUITE_P(Sharing, Numbering, testing::Bool());

TEST_P(Numbering, NewDocumentGetsNumbersAFileAndARow)
{
    createPayment({"10-00", "10-00"});
    EXPECT_THAT(stored(kFirst, "PAYMENT", "DocNum"), ElementsAre("5", "6"));
    EXPECT_THAT(stored(kFirst, "EXTRA", "NOTE"), ElementsAre("of 10-00", "of 10-00"));
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre(kFirst));
    // The form's template is "N #DocNum# #+SUM#": the number comes from the last record, 6, and
    // the plus adds SUM over both records, 10-00 twice giving 20=00.
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("N 6 20=00"));
    EXPECT_THAT(counters(), ElementsAre("DocNum=6"));
    EXPECT_EQ(getExitWXF(), kExitSaved);
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_P(Numbering, CancelledDocumentLeavesNoTrace)
{
    const ShowResult result = showPayment("", [&] {
        // The 1 lets newFunc add the second record, the 0 keeps the window open at the first
        // close, and the 2 lets it go unsaved.
        boxes.answers = {1, 0, 2};
        newFunc();
        EXPECT_EQ(control("WXF_Current").text + '/' + control("WXF_Count").text, "2/2");
        EXPECT_FALSE(closeWindow());
        EXPECT_TRUE(closeWindow());
    });
    EXPECT_EQ(result, ShowResult::AsForm);
    EXPECT_EQ(boxes.questions.back(), "Документ был изменен! Выйти без сохранения?");
    EXPECT_EQ(getExitWXF(), kExitCancelled);
    EXPECT_THAT(counters(), ElementsAre("DocNum=4"));
    EXPECT_FALSE(folder.exists(kSend + kFirst) || folder.exists(kUser + "DocNum.s01"));
    EXPECT_THAT(columnOf("ID"), IsEmpty());
}

TEST_P(Numbering, NumberOfADocumentSavedOnTheWayIsNotGivenBack)
{
    showPayment("", [&] {
        // Both saves keep number 5 and share one row. The record added afterwards takes 6, which
        // closing gives back, so the next document gets 6.
        EXPECT_EQ(saveFuncOnly() + saveFuncOnly(), 2);
        boxes.answers = {1, 1};
        newFunc();
        closeWindow();
    });
    ASSERT_THAT(columnOf("SOURCE"), SizeIs(1));
    createPayment({"1"});
    EXPECT_THAT(stored(columnOf("SOURCE").at(1), "PAYMENT", "DocNum"), ElementsAre("6"));
}

TEST_P(Numbering, InnerViewsSettleOnlyTheirOwnNumbers)
{
    // The outer payment holds 5 but is saved second, as c00002.req. The inner view that is closed
    // uses up 6, so the inner payment saved first gets 7 and the one made at the end gets 8.
    showPayment("", [&] {
        turns = {[] { closeFunc(); }, [] { saveFunc(); }};
        EXPECT_TRUE(callDialog("EXTRA") && callDialog("EXTRA"));
        showPayment("", [] { closeFunc(); });
        createPayment({"1"});
        saveFunc();
    });
    createPayment({"1"});
    EXPECT_THAT(stored(kFirst, "PAYMENT", "DocNum"), ElementsAre("7"));
    EXPECT_THAT(stored("c00002.req", "PAYMENT", "DocNum"), ElementsAre("5"));
    EXPECT_THAT(stored("c00003.req", "PAYMENT", "DocNum"), ElementsAre("8"));
}

TEST_P(Numbering, ChangingAnOldDocumentLeavesTheCounter)
{
    createPayment({"1", "2"});
    createPayment({"3"});
    showPayment(kFirst, [&] {
        boxes.answers = {1};
        EXPECT_EQ(deleteFunc() + saveFunc(), 2);
    });
    // The counter must not go back with the deleted record, because 7 is already in the second
    // document.
    EXPECT_THAT(counters(), ElementsAre("DocNum=7"));
}

TEST_F(Session, FailedWriteKeepsTheDialogOpen)
{
    showPayment("", [&] {
        std::filesystem::remove(folder.path(kSend));
        EXPECT_EQ(saveFunc(), 0);
        std::filesystem::create_directory(folder.path(kSend));
        {
            const test::FullDisk full(20);
            EXPECT_EQ(saveFunc(), 0);
        }
        EXPECT_THAT(boxes.errors, ElementsAre("Ошибка сохранения запроса", "Ошибка сохранения запроса"));
        EXPECT_FALSE(windows.back().closeRequested);
        EXPECT_THAT(columnOf("ID"), IsEmpty());
        // After a finished save or a cancel DocNum is the only pair left. DocNum_fix still being
        // there shows that the number stays reserved for the next attempt.
        EXPECT_THAT(counters(), testing::Contains("DocNum_fix=0"));
        EXPECT_EQ(saveFunc(), 1);
    });
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre(kFirst));
}

TEST_F(Session, FailedRowKeepsTheDialogOpenAndTheFileInStep)
{
    createPayment({"1"});
    const std::string before = firstFile();
    for (const std::string_view name : {kFirst, ""}) {
        showPayment(name, [&] {
            control("SUM").text = "2";
            {
                // The limit lets the request file through but not the queue row, as the message
                // shows. The old document must then get its former content back, and the new one
                // must leave neither a file nor a used number.
                const test::FullDisk full(500);
                EXPECT_EQ(saveFunc(), 0);
            }
            EXPECT_FALSE(windows.back().closeRequested);
            closeWindow();
        });
    }
    EXPECT_THAT(boxes.errors, testing::AllOf(SizeIs(2), testing::Each("Ошибка постановки запроса в очередь")));
    EXPECT_EQ(firstFile(), before);
    EXPECT_FALSE(folder.exists(kSend + "c00002.req"));
    EXPECT_THAT(counters(), ElementsAre("DocNum=1"));
}

TEST_F(Session, ViewOutsideAnyQueueSavesWithoutARow)
{
    createPayment({"1"});
    account::setCurQuery(account::QueueBase::None);
    for (const std::string_view name : {kFirst, ""}) {
        showPayment(name, [&] {
            control("SUM").text = "2";
            EXPECT_EQ(saveFunc(), 1);
        });
        EXPECT_EQ(getExitWXF(), kExitSaved);
    }
    EXPECT_THAT(boxes.errors, IsEmpty());
    // Without a row to update, the old document keeps its name when saved again.
    EXPECT_THAT(stored(kFirst, "PAYMENT", "SUM"), ElementsAre("2"));
    EXPECT_THAT(stored("c00002.req", "PAYMENT", "SUM"), ElementsAre("2"));
    account::setCurQuery(account::QueueBase::Outgoing);
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre(kFirst));
}

TEST_F(Session, EverySaveModeWritesWhatAScriptSet)
{
    createPayment({"1"});
    int sum = 1;
    for (ButtonFunction* save : {saveFunc0, saveFuncOnly, saveFunc3}) {
        // The name is asked for on each pass because a save can rename the document. SUM goes 2,
        // 3, 4 while the row's comment stops at 0=03, so the third mode has to write under the
        // name the row already holds.
        showPayment(queuedFile(), [&] {
            setData("SUM", std::to_string(++sum));
            EXPECT_EQ(save(nullptr), 1);
            closeFunc();
        });
        EXPECT_THAT(stored(queuedFile(), "PAYMENT", "SUM"), ElementsAre(std::to_string(sum)));
    }
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("N 1 0=03")) << "the last mode leaves the row alone";
}

TEST_F(Session, ReadOnlyViewChangesNothing)
{
    createPayment({"1", "2"});
    const std::string before = firstFile();
    writeAskingScript("payment.qlx", "int closing(pointer o, int code) { return ask(code); }");
    forms["payment.sdm"] = [](WXF& form) {
        buildPayment(form);
        form.mainDialog().onClose = "closing";
    };
    // Runs inside the close event, when the script asks its question. Even a control changed that
    // late must reach neither the record nor the file.
    boxes.answerOtherwise = [](const std::string&) {
        control("SUM").text = "999";
        return setAsFunc() + saveFunc0();
    };

    disableChange();
    showPayment(kFirst, [&] {
        EXPECT_FALSE(control("SUM").enabled);
        EXPECT_EQ(saveFunc() + deleteFunc() + newFunc(), 0);
        EXPECT_EQ(nextFunc(), 1);
        closeFunc();
    });
    // The 5 is the code of the close event. Nothing else is asked, so the changed text does not
    // raise the question about unsaved changes.
    EXPECT_THAT(boxes.questions, ElementsAre("5"));
    EXPECT_EQ(firstFile(), before);
    EXPECT_FALSE(setChange(true));
}

TEST_F(Session, SecondWorkstationOnlyLooks)
{
    share();
    createPayment({"1"});
    test::SecondProcess other([&](test::Peer& test) {
        logIn();
        showPayment(kFirst, [&] {
            EXPECT_EQ(saveFuncOnly(), 1);
            // Two more views open and close inside the one that holds the lock. The refused save
            // in the first process shows that they did not release it.
            createPayment({"2"});
            showPayment(columnOf("SOURCE").at(1), [] { closeFunc(); });
            test.signal();
            test.await();
            closeFunc();
        });
        test.signal();
        test.await();
        return boxes.errors.empty();
    });
    other.await();
    // Its save in the mode that stays open gave the document a new name, and kept the row locked.
    EXPECT_NE(queuedFile(), kFirst);
    showPayment(queuedFile(), [&] {
        EXPECT_EQ(saveFunc(), 0);
        closeFunc();
    });
    EXPECT_THAT(boxes.errors, ElementsAre("Документ редактируется другим пользователем"));

    // The peer closes its window only after this signal. Without waiting for its answer, the save
    // below could still meet the locked row.
    other.signal();
    other.await();
    showPayment(queuedFile(), [] { EXPECT_EQ(saveFunc(), 1); });
    EXPECT_TRUE(other.finish());
}

TEST_F(Session, DeletingTheLastRecordDeletesItsLinkedOne)
{
    createPayment({"1", "2", "3"});
    showPayment(kFirst, [&] {
        // The 0 refuses the first deletion and the 1 allows the second, after which the view falls
        // back to the record with sum 2.
        boxes.answers = {0, 1};
        EXPECT_EQ(lastFunc(), 1);
        EXPECT_EQ(deleteFunc(), 0);
        EXPECT_EQ(deleteFunc(), 1);
        EXPECT_EQ(control("SUM").text, "2");
        saveFunc();
    });
    EXPECT_THAT(stored(queuedFile(), "PAYMENT", "SUM"), ElementsAre("1", "2"));
    EXPECT_THAT(stored(queuedFile(), "EXTRA", "NOTE"), ElementsAre("of 1", "of 2"));
}

TEST_F(Session, SubDialogAddsOnlyItsMissingSection)
{
    // There are two payments and no EXTRA. The sub-dialog opened on the second payment needs EXTRA
    // number 2, so number 1 is created too and gets the form's initial value "none", while only
    // number 2 gets the typed text.
    const std::string name = queueDocument(kPaymentType, "[PAYMENT]\nSUM = 1\n[PAYMENT]\nSUM = 2\n");
    showPayment(name, [&] {
        nextFunc();
        turns = {[] {
            EXPECT_FALSE(callDialog("PAYMENT")) << "it is on screen already";
            control("NOTE").text = "second";
            saveFunc();
        }};
        EXPECT_EQ(wxfCommand(nullptr, "*EXTRA", ViewEvent::Button), 1);
        EXPECT_EQ(control("EXTRA:NOTE").text, "second");
        EXPECT_FALSE(callDialog("NONE"));
        saveFunc();
    });
    EXPECT_THAT(boxes.errors, ElementsAre("Обращение к неизвестной секции [NONE]"));
    EXPECT_THAT(stored(queuedFile(), "PAYMENT", "SUM"), ElementsAre("1", "2"));
    EXPECT_THAT(stored(queuedFile(), "EXTRA", "NOTE"), ElementsAre("none", "second"));
}

TEST_F(Session, StoresLineBreaksAndBlanksWhatCannotBeStored)
{
    showPayment("", [&] {
        // The inner \r\n is stored as a backslash and an n and is shown as \r\n again. The tab and
        // the lone \n become blanks, and № becomes N. The leading # must stay ordinary text, hence
        // the check of `meaning`.
        control("SUM").text = "#a\tb\r\n№ я\n"_win.bytes();
        EXPECT_EQ(saveFuncOnly() + setFunc() + getFunc(), 3);
        EXPECT_EQ(control("SUM").text, "#a b\r\nN я "_win.bytes());
        EXPECT_EQ(control("SUM").meaning, ViewText::Value);
        saveFunc();
    });
    EXPECT_THAT(stored(queuedFile(), "PAYMENT", "SUM"), ElementsAre("#a b\\nN я"));
    EXPECT_THAT(boxes.errors, ElementsAre("В введенном тексте обнаружены недопустимые символы.\n Выполнена их замена"));
}

TEST_F(Session, CommentIsTheUsersUnlessAutomaticAndIsPrefixedOnce)
{
    addType({{"TYPE", "16"}, {"VIEW", "payment"}, {"PFLG", "1"}});
    createPayment({"1"});
    for (const char* automatic : {"0", "0", "1"}) {
        setSetting("Interface", "AutoComm", automatic);
        turns = {[] {
            control("WXF_Rem").text += '!';
            saveFunc();
        }};
        const std::string before = columnOf("COMMENT").at(0);
        wxfShowTask(kPaymentType, queuedFile(), account::getSendPath(), before, true);
        // With 0 the user's mark is kept and no second arrow is put in front, even on the second
        // pass. With 1 the comment is built anew from the template, which drops both marks.
        EXPECT_THAT(columnOf("COMMENT"), ElementsAre(*automatic == '1' ? "-> N 1 0=01" : before + '!'));
    }
}

TEST_F(Session, DoesNothingWithoutAView)
{
    for (ButtonFunction* function : {getFunc, setFunc, nextFunc, lastFunc, newFunc, deleteFunc, saveFunc, exitFunc,
                                     printFunc, closeFunc, setNewFlag})
        EXPECT_EQ(function(nullptr), 0);
    EXPECT_FALSE(findWXObject("SUM") || callDialog("EXTRA") || getWXF());
}

}  // namespace
}  // namespace wxf
