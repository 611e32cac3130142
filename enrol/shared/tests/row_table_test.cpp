/*
 * Checks the tables, the grid model and the letter entries through their public calls, each test
 * building its own small data. The table tests follow one table through a chain of edits, filters
 * and removals, so each expectation depends on the steps before it. The grid test drives a real
 * QTableView from both sides, and the letter test decodes from memory into a temporary folder.
 */
#include "enrol/shared/letter_entries.h"
#include "enrol/shared/row_table.h"
#include "enrol/shared/rows_model.h"

#include "kernel/data/io/file_device.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "tests/support/folders.h"

#include <gtest/gtest.h>

#include <QTableView>

namespace {

// The `id` member makes append() number the rows. It stands last so that {"A", 1} sets only the
// number and the organisation.
struct Account {
    std::string number;
    int orgId = 0;
    int id = 0;
};

// Lists what the filter shows, in order; allRows() would give the hidden rows too.
std::vector<std::string> numbersOf(const enrol::RowTable<Account>& table)
{
    std::vector<std::string> numbers;
    for (int line = 0; line < table.size(); ++line)
        numbers.push_back(table.at(line).number);
    return numbers;
}

TEST(RowTable, NumbersRowsOnceAndCancelsWhatWasNotPosted)
{
    enrol::RowTable<Account> table;
    table.append({"A", 1});
    table.post();
    table.append({"B", 2});
    table.cancel();
    // A took 1 and the cancelled B took 2, so C gets 3.
    EXPECT_EQ(table.append({"C", 1}).id, 3);  // a cancelled row's number is not given again
    table.post();

    table.first();
    table.edit().number = "changed";
    table.cancel();
    EXPECT_EQ(numbersOf(table), (std::vector<std::string>{"A", "C"}));

    // cancel() left the edited row current, so this edits A again.
    table.edit().number = "kept";
    table.next();  // moving on posts the edit
    EXPECT_EQ(numbersOf(table), (std::vector<std::string>{"kept", "C"}));
    EXPECT_FALSE(table.editing());
}

TEST(RowTable, FilterShowsRowsAndKeepsTheCurrentOneWhenItPasses)
{
    enrol::RowTable<Account> table;
    for (const auto& [number, org] : {std::pair{"A", 1}, {"B", 2}, {"C", 1}}) {
        table.append({number, org});
        table.post();
    }
    table.moveTo(2);
    // The rows at 0 and 2 pass, so C stays current while its line changes from 2 to 1.
    table.setFilter([](const Account& account) { return account.orgId == 1; });
    EXPECT_EQ(numbersOf(table), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(table.current()->number, "C");

    table.append({"D", 2});  // an appended row stays in sight while it is edited
    EXPECT_EQ(table.size(), 3);
    table.post();
    // D belongs to organisation 2, so once posted it is hidden like B: two rows shown of four
    // kept.
    EXPECT_EQ(table.size(), 2);
    EXPECT_EQ(table.allRows().size(), 4u);

    table.clearFilter();
    EXPECT_TRUE(table.locate([](const Account& account) { return account.number == "B"; }));
    // Of A, B, C and D the second goes; C moves up to its line and becomes current.
    table.removeCurrent();
    EXPECT_EQ(table.current()->number, "C");
    // B is gone already, so D is the only row left to match.
    EXPECT_EQ(table.removeIf([](const Account& account) { return account.orgId == 2; }), 1);
    EXPECT_FALSE(table.locate([](const Account& account) { return account.number == "B"; }));
    EXPECT_EQ(table.current(), nullptr);
}

TEST(RowsModel, GridAndTableFollowEachOther)
{
    enrol::RowTable<Account> table;
    for (const auto* number : {"A", "B", "C"}) {
        table.append({number});
        table.post();
    }
    auto model = enrol::rowsModel<Account>(
        table, {{"Счет", [](const Account& account) { return QString::fromStdString(account.number); }}});
    QTableView grid;
    enrol::showRows(grid, *model);

    table.moveTo(1);
    EXPECT_EQ(grid.currentIndex().row(), 1);
    grid.setCurrentIndex(model->index(2, 0));
    EXPECT_EQ(table.current()->number, "C");

    // The table moves no row here, yet C's line falls from 2 to 1, and the grid has to follow.
    table.setFilter([](const Account& account) { return account.number != "A"; });
    EXPECT_EQ(model->rowCount(), 2);
    EXPECT_EQ(model->data(model->index(0, 0), Qt::DisplayRole).toString(), "B");
    EXPECT_EQ(grid.currentIndex().row(), 1);
}

TEST(LetterEntries, ExtractsByFileNameAndLeavesNothingForAMissingEntry)
{
    const test::TempFolder folder;
    core::MemoryDevice letter;
    ASSERT_TRUE(core::uu_encodeBytes(letter, "first", "a.req"));
    ASSERT_TRUE(core::uu_encodeBytes(letter, "second", "b.req"));

    const auto target = folder.path("out.req");
    // The path is cut to b.req, which is found behind the entry a.req.
    EXPECT_EQ(enrol::extractEntry(letter, "..\\SOME\\b.req", target), enrol::Extraction::Extracted);
    EXPECT_EQ(folder.read("out.req"), "second");
    // The target still holds "second" from the call before; the failed search removes that file
    // too.
    EXPECT_EQ(enrol::extractEntry(letter, "c.req", target), enrol::Extraction::Missing);
    EXPECT_FALSE(folder.exists("out.req"));
    // The entry is there, so the folder that does not exist is what makes this fail.
    EXPECT_EQ(enrol::extractEntry(letter, "a.req", folder.path("missing/x")), enrol::Extraction::CannotCreate);
}

}  // namespace
