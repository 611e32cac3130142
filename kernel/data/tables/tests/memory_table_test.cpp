/*
 * Checks the table held in memory: its order by key, its stable positions, its searches and its
 * refusals. A walk follows the current key, while a position is a number given on arrival that
 * stays with its row. The last test repeats thousands of random changes on a std::map and compares
 * the two.
 */
#include "kernel/data/tables/tests/sample_tables.h"

#include <map>
#include <random>

namespace core {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

TEST(MemoryTable, SortsByKeyAndNumbersByArrival)
{
    Numbers table;
    for (const int id : {3, 1, 2})
        ASSERT_TRUE(addRow(table, id));
    // Id 3 arrived first and keeps position 1, although it comes last in key order.
    std::vector<std::pair<int, Position>> seen;
    for (bool found = table.getFirst(); found; found = table.getNext())
        seen.emplace_back(idOf(table), table.getPos());
    EXPECT_THAT(seen, ElementsAre(std::pair(1, 2), std::pair(2, 3), std::pair(3, 1)));
}

TEST(MemoryTable, ADuplicateKeyChangesNothing)
{
    Numbers table;
    addRows(table, 3);
    // The current row is id 3, so both adding a row with this buffer and changing the current row
    // to it would repeat id 2.
    table.field("ID") = 2;
    EXPECT_REFUSED(table, insertRecord(), DuplicateKey);
    EXPECT_REFUSED(table, updateRecord(), DuplicateKey);
    EXPECT_THAT(idsOf(table), ElementsAre(1, 2, 3));
}

TEST(MemoryTable, WalksOnAfterADeletion)
{
    Numbers table;
    EXPECT_REFUSED(table, getNext(), NoCurrentRecord);
    addRows(table, 4);
    ASSERT_TRUE(table.goToPos(2) && table.deleteRecord());
    EXPECT_REFUSED(table, updateRecord(), NoCurrentRecord);
    // The refused jump does not lose the place of the deleted row: getNext still goes on to 3.
    EXPECT_REFUSED(table, goToPos(2), NoCurrentRecord);
    ASSERT_TRUE(table.getNext());
    EXPECT_EQ(idOf(table), 3);
    ASSERT_TRUE(table.deleteRecord() && table.getPrev());
    EXPECT_EQ(idOf(table), 1);

    ASSERT_TRUE(table.deleteAll() && addRow(table, 1));
    // Positions are not reused even after deleteAll, so after 1 to 4 the next is 5.
    EXPECT_EQ(table.getPos(), 5);
}

TEST(MemoryTable, PositionsOutliveTheRowsAroundThem)
{
    Numbers table;
    addRows(table, 300);
    for (Position position = 1; position <= 250; ++position)
        ASSERT_TRUE(table.goToPos(position) && table.deleteRecord());
    // 302 was never given out, and the others belonged to deleted rows. All are refused in the
    // same way.
    for (const Position gone : {1, 64, 65, 250, 302})
        EXPECT_REFUSED(table, goToPos(gone), NoCurrentRecord);

    ASSERT_TRUE(addRow(table, 1000));
    EXPECT_EQ(table.getPos(), 301);
    for (const auto& [position, id] : {std::pair{251, 251}, {300, 300}, {301, 1000}}) {
        ASSERT_TRUE(table.goToPos(position));
        EXPECT_EQ(idOf(table), id);
    }
    // Fifty of the 300 rows are left, plus the new one.
    EXPECT_EQ(table.getRecNum(), 51);
}

TEST(MemoryTable, ResortsOnAChangeOfKeyAndKeepsRepeatedValues)
{
    Numbers table;
    for (const auto& [id, type] : {std::pair{1, 9}, {2, 4}, {3, 9}, {4, -1}})
        addRow(table, id, type);
    // Changing the key sorts the rows anew and leaves no current one.
    ASSERT_TRUE(table.setIndex(1));
    EXPECT_EQ(table.getPos(), kNoPosition);
    EXPECT_THAT(idsOf(table), ElementsAre(4, 2, 1, 3));

    // Id 1 exists already but is accepted, because uniqueness is checked by the current key only.
    // Going back to the unique key then keeps both rows.
    ASSERT_TRUE(addRow(table, 1, 4));
    EXPECT_THAT(idsOf(table), ElementsAre(4, 1, 2, 1, 3));
    ASSERT_TRUE(table.setIndex(0));
    EXPECT_THAT(idsOf(table), ElementsAre(1, 1, 2, 3, 4));
}

TEST(MemoryTable, SearchesCompareSegmentsInKeyOrder)
{
    Numbers table;
    ASSERT_TRUE(table.setIndex(2));
    for (const auto& [id, type] : {std::pair{3, 1}, {1, 2}, {7, 2}, {5, 3}})
        addRow(table, id, type);
    // In key order the rows are (1,3), (2,1), (2,7) and (3,5), with TYPE before ID. A search from
    // (1,5) upwards therefore finds id 1, whose TYPE is larger although its ID is smaller.
    const struct {
        bool (DTable::*find)();
        int type, id, found;
    } cases[] = {
        {&DTable::getGE, 1, 5, 1}, {&DTable::getGE, 2, 7, 7},  {&DTable::getGR, 2, 7, 5}, {&DTable::getGR, 3, 5, -4},
        {&DTable::getLE, 3, 1, 7}, {&DTable::getLE, 2, 1, 1},  {&DTable::getLS, 2, 1, 3}, {&DTable::getLS, 1, 3, -4},
        {&DTable::getEQ, 2, 7, 7}, {&DTable::getEQ, 2, 3, -4},
    };
    for (const auto& [find, type, id, found] : cases) {
        table.field("TYPE") = type;
        table.field("ID") = id;
        // A failed search appears as its negated status, which cannot be mistaken for an id.
        EXPECT_EQ((table.*find)() ? idOf(table) : -static_cast<int>(table.status()), found) << type << ", " << id;
    }
}

TEST(MemoryTable, ByteKeysCompareOverTheirWholeSize)
{
    MemoryTable table;
    table.newField(table.makeDef("ID", FT_BLOCK, 4));
    // The key must exist before its segment is added, and the segment needs the field to be
    // defined. All of this comes before createStruct.
    table.newKey(KeyFlags::Unique);
    table.newSegment(table.field("ID"));
    ASSERT_TRUE(table.createStruct("BLOCKS"));
    for (const int id : {1003, 1001, 1002})
        ASSERT_TRUE(addRow(table, id));
    ASSERT_TRUE(table.reopen(OpenFlags::ReadWrite));
    EXPECT_THAT(idsOf(table), ElementsAre(1001, 1002, 1003));
}

TEST(MemoryTable, WithoutKeysKeepsArrivalOrderAndVariableValues)
{
    MemoryTable table;
    table.newField(table.makeDef("ID", FT_LONG));
    table.newField(table.makeDef("TEXT", FT_STRING, 3000), true);
    ASSERT_TRUE(table.createStruct("NOTES"));
    const std::string longText(2500, 'x');
    table.field("TEXT") = longText;
    addRow(table, 2);
    table.field("TEXT") = "short";
    addRow(table, 1);
    // Rewrites the long row from what was just read, so a value cut short while reading would show
    // in the next check.
    ASSERT_TRUE(table.getFirst() && table.updateRecord());
    EXPECT_EQ(table.field("TEXT").asString(), longText);
    EXPECT_THAT(idsOf(table), ElementsAre(2, 1));
    // The walk ended on the second row, whose short value must not keep a tail of the long one
    // read before it.
    EXPECT_EQ(table.field("TEXT").asString(), "short");
    EXPECT_REFUSED(table, getGE(), NoKeys);
    EXPECT_REFUSED(table, getEQ(), KeyNotFound);

    // 9000 bytes are more than the layout of one number and a text of at most 3000 can take.
    table.setRecords({std::string(9000, '\0')});
    EXPECT_REFUSED(table, getFirst(), RecordTooLong);
}

TEST(MemoryTable, ReopeningKeepsTheRecordsAndClosingDropsThem)
{
    Numbers table;
    addRows(table, 2);
    ASSERT_TRUE(table.reopen(OpenFlags::ReadOnly));
    EXPECT_THAT(idsOf(table), ElementsAre(1, 2));
    EXPECT_REFUSED(table, insertRecord(), ReadOnly);
    EXPECT_REFUSED(table, deleteRecord(), ReadOnly);
    EXPECT_REFUSED(table, deleteAll(), ReadOnly);
    // Unlike reopen, closing and resuming gives an empty table.
    ASSERT_TRUE(table.close() && table.resumeOpen());
    EXPECT_THAT(idsOf(table), IsEmpty());
}

TEST(MemoryTable, AgreesWithAMapOverManyRandomChanges)
{
    Numbers table;
    std::map<int, Position> model;
    std::mt19937 random(5);
    const auto anyId = [&] { return static_cast<int>(random() % 1'000'000); };
    for (int step = 0; model.size() < 20'000; ++step) {
        const int id = anyId();
        const auto old = model.lower_bound(anyId());
        // Of every 20 steps one deletes, one changes a key and the rest add, so the table grows. A
        // step also adds when the search in the model found no row to change.
        if (step % 20 > 1 || old == model.end()) {
            // Adding must succeed exactly when the id is new. For a repeated id emplace changes
            // nothing, so the position passed to it does not matter.
            ASSERT_EQ(addRow(table, id), !model.contains(id));
            model.emplace(id, table.getPos());
            continue;
        }
        ASSERT_TRUE(table.goToPos(old->second));
        ASSERT_EQ(idOf(table), old->first);
        table.field("ID") = id;
        // A change to an id already taken fails and must leave both sides as they were.
        if (step % 20 == 0 ? table.deleteRecord() : table.updateRecord()) {
            // The old entry goes out first, so that emplace also works when the new id equals the
            // old one. The row keeps its position under the new id.
            const Position position = model.extract(old).mapped();
            if (step % 20 == 1)
                model.emplace(id, position);
        }
    }
    std::vector<std::pair<const int, Position>> seen;
    for (bool found = table.getFirst(); found; found = table.getNext())
        seen.emplace_back(idOf(table), table.getPos());
    EXPECT_TRUE(std::ranges::equal(seen, model));
}

}  // namespace
}  // namespace core
