/*
 * Checks how a dBASE table walks and searches through index files, and how it copes with damaged
 * ones. indexOver() builds an index file as a balanced tree of 12-byte entries, and the fixture
 * writes a table of five rows with its key definitions and two such indexes. Tests overwrite these
 * files before they select a key with setIndex(). Expected results are IDs, positions or statuses,
 * where search() returns a status as a negative number.
 */
#include "kernel/data/tables/dbase/index_definition.h"
#include "kernel/data/tables/tests/sample_tables.h"
#include "platform/os/byte_order.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"

namespace core {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

constexpr int kFirstEntry = 6;

/// Writes the entries for records[first..last) and returns the offset of their root.
int addEntries(std::string& file, const std::vector<int>& records, int first, int last)
{
    // An empty range has no entry. Offset 0 stands for a missing child, and for the root of an
    // empty index.
    if (first == last)
        return 0;
    // The middle record becomes the root of its range, so entries lie in key order and the tree is
    // balanced. For five records the root is entry 2 at 6 + 24 = 30, with its children at 18 and
    // 54.
    const int middle = (first + last) / 2;
    const int lesser = addEntries(file, records, first, middle);
    const int greater = addEntries(file, records, middle + 1, last);
    file.replace(kFirstEntry + 12 * middle, 12,
                 platform::littleEndian(Rows::offsetOf(records[middle]), 4) + platform::littleEndian(lesser, 4) +
                     platform::littleEndian(greater, 4));
    return kFirstEntry + 12 * middle;
}

/// An index over the records with these numbers, which are in key order.
std::string indexOver(const std::vector<int>& records)
{
    std::string file = "\1\0a\0b\0"s + std::string(12 * records.size(), '\0');
    const int root = addEntries(file, records, 0, static_cast<int>(records.size()));
    return file + platform::littleEndian(root, 4);
}

class DbfIndex : public testing::Test {
protected:
    void SetUp() override
    {
        Rows rows(folder);
        for (const auto& [id, type] : {std::pair{5, 1}, {1, 2}, {9, 2}, {3, 1}, {7, 3}})
            addRow(rows, id, type);
        // Only the first two definitions are usable. "Lost" names a file that is not written,
        // "Odd" a field that the table lacks, and "Astray" gives its file with a path.
        folder.write("rows.dbi", "\5"s + "By ID\0id.ind\0\7\0\1ID\0"s + "By type\0type.ind\0\0\0\2TYPE\0ID\0"s +
                                     "Lost\0lost.ind\0\0\0\1ID\0"s + "Odd\0id.ind\0\0\0\1NONE\0"s +
                                     "Astray\0./id.ind\0\0\0\1ID\0"s);
        // Records count from 0 in the order added above. By ID, 1, 3, 5, 7, 9 are records 1, 3, 0,
        // 4, 2; by type and then ID, the order is 3, 0, 1, 2, 4.
        folder.write("id.ind", indexOver({1, 3, 0, 4, 2}));
        folder.write("type.ind", indexOver({3, 0, 1, 2, 4}));
        table.emplace("ROWS", OpenFlags::Usual, "rows.dbf", folder.path(), false);
    }

    /// The ID found, or minus the status.
    int search(bool (DTable::*find)(), int id, int type = 0)
    {
        // The searches take their key from the current record's fields, so these are filled first.
        table->field("ID") = id;
        table->field("TYPE") = type;
        return ((*table).*find)() ? idOf(*table) : -static_cast<int>(table->status());
    }

    test::TempFolder folder;
    std::optional<DBFTable> table;
};

TEST_F(DbfIndex, WalksInTheOrderOfTheKey)
{
    EXPECT_THAT(table->getKeyNames(),
                ElementsAre(std::string("Неотсортировано"_dos), "By ID", "By type", "Lost", "Odd", "Astray"));
    ASSERT_TRUE(table->setIndex(1));
    EXPECT_THAT(idsOf(*table), ElementsAre(1, 3, 5, 7, 9));
    ASSERT_TRUE(table->getLast() && table->getPrev());
    // Under a key, a position counts bytes from the first index entry. ID 7 is fourth in order,
    // which makes 3 * 12 = 36.
    EXPECT_EQ(table->getPos(), 36);

    // Position 12 is the second entry, ID 3. Deleting the record leaves its entry in the index, so
    // the step from ID 1 lands on a deleted record.
    ASSERT_TRUE(table->goToPos(12) && table->deleteRecord() && table->getFirst());
    EXPECT_REFUSED(*table, getNext(), NoCurrentRecord);
    // Five entries end at 60, and 5 lies inside an entry.
    EXPECT_REFUSED(*table, goToPos(60), EndOfTable);
    EXPECT_REFUSED(*table, goToPos(5), EndOfTable);

    // Key 0 is the file's own order, which passes over the deleted record.
    ASSERT_TRUE(table->setIndex(0));
    EXPECT_THAT(idsOf(*table), ElementsAre(5, 1, 9, 7));
}

TEST_F(DbfIndex, FindsTheNearestKey)
{
    // A found value of -4 is KeyNotFound. Key 2 compares TYPE before ID: from type 1, ID 6 the
    // next greater is type 2, ID 1. Key 0 has no order to search in, so even an ID that exists is
    // not found.
    const struct {
        int key;
        bool (DTable::*find)();
        int id, type, found;
    } cases[] = {
        {1, &DTable::getEQ, 7, 0, 7},  {1, &DTable::getEQ, 4, 0, -4}, {1, &DTable::getGE, 1, 0, 1},
        {1, &DTable::getGE, 6, 0, 7},  {1, &DTable::getGR, 1, 0, 3},  {1, &DTable::getGR, 9, 0, -4},
        {1, &DTable::getLE, 9, 0, 9},  {1, &DTable::getLE, 4, 0, 3},  {1, &DTable::getLS, 9, 0, 7},
        {1, &DTable::getLS, 1, 0, -4}, {2, &DTable::getGE, 6, 1, 1},  {2, &DTable::getLS, 1, 2, 5},
        {2, &DTable::getEQ, 9, 2, 9},  {2, &DTable::getEQ, 9, 1, -4}, {0, &DTable::getEQ, 5, 1, -4},
    };
    for (const auto& [key, find, id, type, found] : cases) {
        ASSERT_TRUE(table->setIndex(key));
        EXPECT_EQ(search(find, id, type), found) << key << ": " << id << ", " << type;
    }
}

TEST_F(DbfIndex, AnUnusableKeyLeavesFileOrder)
{
    for (const int key : {3, 4, 5}) {
        EXPECT_REFUSED(*table, setIndex(key), NoIndexFile);
        EXPECT_EQ(table->getIndex(), 0);
    }
    // After reopen() even key 1, which other tests use, is refused.
    ASSERT_TRUE(table->reopen(OpenFlags::Usual));
    EXPECT_REFUSED(*table, setIndex(1), NoIndexFile);
}

TEST_F(DbfIndex, SurvivesEmptyAndCyclicIndexes)
{
    // An index without entries can still be selected; it just finds nothing.
    folder.write("id.ind", indexOver({}));
    ASSERT_TRUE(table->setIndex(1));
    EXPECT_REFUSED(*table, getFirst(), EndOfTable);
    EXPECT_REFUSED(*table, getLast(), EndOfTable);
    EXPECT_EQ(search(&DTable::getGE, 1), -4);

    const std::string toItself = platform::littleEndian(kFirstEntry, 4);
    // Both children of the single entry point back to it. The key searched for does not match, so
    // the search would go round for ever if it did not notice the cycle.
    folder.write("type.ind", indexOver({0}).replace(kFirstEntry + 4, 8, toItself + toItself));
    ASSERT_TRUE(table->setIndex(2));
    EXPECT_EQ(search(&DTable::getEQ, 8, 8), -4);
}

TEST(DbfDamage, AnIndexOverATableThatDidNotOpenFindsNothing)
{
    // A header that reads and index definitions that are taken, over fields that cannot be laid out. The fuzz seed
    // holds the table, its definitions and its index, one after another.
    const std::string input =
        platform::readFile(test::sourcePath("fuzz/seeds/dbase_fuzz/index_over_unopened_table")).value();
    const test::TempFolder folder;
    std::string_view rest = input;
    for (const char* name : {"t.dbf", "t.dbi", "i"}) {
        // The last part has no separator behind it, so find() gives npos and the end is clamped to
        // what is left.
        const std::size_t end = std::min(rest.find("\n--\n"), rest.size());
        folder.write(name, rest.substr(0, end));
        rest.remove_prefix(std::min(rest.size(), end + 4));
    }
    DBFTable table("T", OpenFlags::Usual, "t.dbf", folder.path(), false);
    ASSERT_FALSE(table.isOpened());
    // Selecting the key succeeds because the index and its definition are readable; only the reads
    // notice that the table is closed.
    ASSERT_TRUE(table.setIndex(1));
    EXPECT_REFUSED(table, getFirst(), FileNotFound);
    EXPECT_REFUSED(table, getLast(), FileNotFound);
    EXPECT_REFUSED(table, getGE(), FileNotFound);
}

TEST_F(DbfIndex, DefinitionsRoundTripAndEndAtDamage)
{
    IndexDef definitions;
    ASSERT_TRUE(definitions.open(folder.path("rows.dbi")) && definitions.save(folder.path("copy.dbi")));
    EXPECT_EQ(folder.read("copy.dbi"), folder.read("rows.dbi"));
    // The first definition ends after 20 bytes, so 30 cuts the second one within its file name,
    // and only the whole one is kept.
    ASSERT_TRUE(definitions.open(folder.write("cut.dbi", folder.read("rows.dbi").substr(0, 30))));
    EXPECT_EQ(definitions.getCount(), 1);

    // With no definitions there is no key at all, not even the one for file order.
    folder.write("rows.dbi", "\0"s);
    EXPECT_EQ(DBFTable("ROWS", OpenFlags::Usual, "rows.dbf", folder.path(), false).getKeyCount(), 0);
}

}  // namespace
}  // namespace core
