/*
 * Tests the filter through its dialogs, through direct edits of its conditions and by browsing the
 * filtered list. A modal window holds the command that opened it, so its steps are queued in a
 * ModalScript before the command is sent. A filter is a row of conditions with connectors between
 * them and End at the close, and codesOf reduces it to codes that can be compared.
 */
#include "documents/tests/list_fixture.h"
#include "platform/os/format_text.h"

#include <QComboBox>
#include <QTreeWidget>
#include <sstream>

namespace docdesk {
namespace {

using core::LogCode;

std::vector<LogCode> codesOf(const core::LogFilter& filter)
{
    std::vector<LogCode> codes;
    for (const auto& line : filter)
        codes.push_back(line->code);
    return codes;
}

class Filtering : public ListFixture {
protected:
    Filtering()
    {
        // A sort order names a key, and the section of a document type maps that key to a field of
        // its own: for payments DAY stands for DATE and TOTAL for SUM.
        writeText(kData + "sort.ini", "[SORT]\nName = По дате\nField = DAY\nType = d\n"
                                      "[SORT]\nName = По сумме\nField = TOTAL\nType = m\n"
                                      "[payment]\nDAY = DATE\nTOTAL = SUM\n");
        writeText(kData + "filter.ini", "[PAYMENT]\nName = Сумма\nField = SUM\nType = m\n");
    }

    /// Marks the first type, adds one condition and sets the filter.
    void filterThroughDialogs(const test::ModalScript::Step& fillCondition)
    {
        test::ModalScript script;
        script.then([](QWidget& form) {
            test::pressKey(Qt::Key_Insert);
            test::clickButton(form, "Добавить условие");
            form.findChildren<QComboBox*>().at(1)->setCurrentIndex(1);
            test::saveScreenshot(form, "filter");
            test::clickButton(form, "Установить");
        });
        // This step runs inside the first one: the click that adds a condition opens the second
        // window and returns when that closes. Then the first step goes on to choose the sort
        // order and set the filter.
        script.then(fillCondition);
        send(Command::Filter);
    }
};

TEST_F(Filtering, SelectsAndSortsByTheDialogsChoices)
{
    for (const int sum : {900, 100, 500})
        addOrder(std::to_string(sum), formatText("DATE = 01.02.2020\nSUM = %d\n", sum));
    show();
    filterThroughDialogs([](QWidget& dialog) {
        dialog.findChildren<QComboBox*>().at(1)->setCurrentText("больше");
        // The two tabs lead from the comparison to the value.
        test::typeText("\t\t1");
        test::saveScreenshot(dialog, "filter-condition");
        test::clickButton(dialog, "Добавить");
    });
    // The typed 1 means 100 hundredths, so the order of 100 is not greater and drops out. The
    // others come by rising sum, not as they were added, 900 before 500.
    EXPECT_THAT(shownRows(list()), ElementsAre("500", "900"));
    EXPECT_EQ(shell.information, "Установлен фильтр");

    test::ModalScript script;
    script.then([](QWidget& form) { test::clickButton(form, "Снять"); });
    send(Command::Filter);
    EXPECT_THAT(shownRows(list()), ElementsAre("900", "100", "500"));
    EXPECT_EQ(shell.information, "");
}

TEST_F(Filtering, AConditionIsChosenWithTheArrowsAndNeverByTyping)
{
    show();
    filterThroughDialogs([](QWidget& dialog) {
        for (QComboBox* list : dialog.findChildren<QComboBox*>()) {
            const int chosen = list->currentIndex();
            list->setFocus();
            // A combo box normally jumps to an entry that begins with the typed letter, as
            // "больше" does, and End takes it to the last one. Here neither may change the choice.
            test::typeText("б");
            test::pressKey(Qt::Key_End);
            EXPECT_EQ(list->currentIndex(), chosen);
        }
        test::pressKey(Qt::Key_Escape);
    });
    // Escape adds no condition, so the type is marked but its filter holds just the closing End.
    EXPECT_THAT(codesOf(*list().filterTask().hasType(kPaymentType)), ElementsAre(LogCode::End));
}

TEST_F(Filtering, SearchesTheTextOfAnswersByTheirRequestsType)
{
    for (const char* text : {"Платеж принят", "Отказ"})
        setColumn("DEST", queueDocument(kPaymentAnswerType, text, platform::dosFromUtf8(text), QueueBase::Incoming),
                  QueueBase::Incoming);
    show(QueueBase::Incoming);
    // The condition is set on the payment type, while the rows are answers to it. The text is
    // typed in small letters and still finds "Отказ".
    filterThroughDialogs([](QWidget&) { test::typeText("\tотказ\n"); });

    EXPECT_THAT(shownRows(list()), ElementsAre("Отказ"));
    EXPECT_EQ(describe(*list().filterTask().hasType(kPaymentType)->at(0)), " 'Строка' как текст 'отказ'"_dos);
}

TEST_F(Filtering, AddsAndDeletesOnlyAtASelectedLine)
{
    using enum LogCode;
    show();
    // Marks the type, without which hasType would have no filter to give.
    list().filterTask().entries.front().toggle();
    core::LogFilter& filter = *list().filterTask().hasType(kPaymentType);
    insertCondition(filter, 0, {Equal, 'm', 0, "Сумма"_dos, "SUM", "5"});

    test::ModalScript script;
    script.then([](QWidget& form) {
        // With no line selected both buttons must do nothing. The script has no step for a
        // condition window, and the one condition has to remain.
        form.findChild<QTreeWidget*>()->clearSelection();
        test::clickButton(form, "Удалить условие");
        test::clickButton(form, "Добавить условие");
        test::clickButton(form, "Закрыть");
    });
    send(Command::Filter);
    EXPECT_THAT(codesOf(filter), ElementsAre(Equal, End));
}

TEST_F(Filtering, TracesEveryStepOfACheckThatReachesTheTypesLibrary)
{
    addOrder("a");
    show();
    filterOrders();
    ASSERT_THAT(shownRows(list()), ElementsAre("a"));

    constexpr std::string_view kSource = "std_cdf:\t";
    Texts steps;
    std::istringstream log(readText(kUser + "zbr.log"));
    for (std::string line; std::getline(log, line);) {
        // The log is read with its carriage returns, so the step's number is cut off before '\r'.
        if (const std::size_t at = line.find(kSource); at != line.npos)
            steps.push_back(line.substr(at + kSource.size(), line.find('\r') - at - kSource.size()));
    }
    // One order gives one run of the check. Steps 3 and 4 do not occur in it, and a repeated or
    // missing step would break the comparison.
    Texts expected{"1", "2"};
    for (int step = 5; step <= 21; ++step)
        expected.push_back(std::to_string(step));
    EXPECT_EQ(steps, expected);
}

TEST_F(Filtering, KeepsEveryOneOfManyEqualDocuments)
{
    constexpr int kOrders = 300;
    // Each comment equals the name the order's file will get, so a shown row can be compared with
    // the table's SOURCE. The equal dates leave the sorting nothing to tell the orders apart by.
    for (int number = 1; number <= kOrders; ++number)
        addOrder(formatText("c%05d.req", number), "DATE = 01.02.2020\n");
    show();
    list().filterTask().sorting.fill({{"Field", "DAY"}, {"Type", "d"}});
    filterOrders();

    std::set<std::string> seen;
    for (int step = 0; step < kOrders; ++step, test::pressKey(Qt::Key_Down)) {
        EXPECT_EQ(shownRows(list())[list().getFocusedRec()], queue().row().source());
        seen.insert(queue().row().source());
    }
    // 300 steps gave 300 different names, so no order was skipped or met twice.
    EXPECT_EQ(seen.size(), kOrders);
    test::pressKey(Qt::Key_Insert);
    EXPECT_THAT(markedRows(list()), ElementsAre(queue().row().source()));
}

TEST_F(Filtering, PassesOverARowThatAnotherUserDeleted)
{
    share();
    for (const char* comment : {"a", "b", "c"})
        addOrder(comment);
    show();
    filterOrders();
    account::QueryTable other(QueueBase::Outgoing);
    // The row goes after the filter was applied, so the list has to pass over it when it is built
    // again.
    ASSERT_TRUE(other.getFirst() && other.getNext() && other.deleteRecord());
    list().newTable();
    EXPECT_THAT(shownRows(list()), ElementsAre("a", "c"));
}

TEST_F(Filtering, ConditionsAndConnectorsStayInTurnAndSurviveSaving)
{
    using enum LogCode;
    FilterTask task;
    task.entries.front().toggle();
    core::LogFilter& filter = *task.hasType(kPaymentType);

    int line = 0;
    // The returned line goes into the next call, which keeps the conditions in the order given.
    // The And between them is put in by insertCondition.
    for (const LogCode code : {Equal, Less, Greater})
        line = insertCondition(filter, line, {code, 'm', 0, "Сумма"_dos, "SUM", "5"});
    EXPECT_THAT(codesOf(filter), ElementsAre(Equal, And, Less, And, Greater, End));

    toggleConnector(filter, 3);
    insertCondition(filter, 0, {Flag});
    EXPECT_THAT(codesOf(filter), ElementsAre(Flag, And, Equal, And, Less, Or, Greater, End));

    FilterTask loaded;
    ASSERT_TRUE(task.save(folder.path("saved")) && loaded.load(folder.path("saved")));
    // A failed load must leave the task as it was, since its conditions are compared next.
    EXPECT_FALSE(loaded.load(folder.path("missing")));
    EXPECT_EQ(codesOf(*loaded.hasType(kPaymentType)), codesOf(filter));
    const core::LogAtom& sum = *loaded.hasType(kPaymentType)->at(2);
    EXPECT_EQ(sum.kind + sum.field + describe(sum), "mSUM 'Сумма' равно '5'"_dos);

    EXPECT_EQ(deleteCondition(filter, 1), 1);
    EXPECT_EQ(deleteCondition(filter, 6), 4);
    EXPECT_EQ(deleteCondition(filter, 0), 0);
    EXPECT_THAT(codesOf(filter), ElementsAre(Equal, And, Less, End));
}

}  // namespace
}  // namespace docdesk
