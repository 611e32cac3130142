#include "kernel/data/tables/filters/filter_parser.h"
#include "kernel/data/tables/tests/sample_tables.h"
#include "kernel/data/values/var_list.h"

namespace core {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;

std::string namesOf(DTable& table, FieldMask mask)
{
    std::string names;
    for (const DField* field = table.getFirstField(mask); field; field = table.getNextField())
        names += field->getName();
    return names;
}

TEST(TableStructure, NeedsFieldsThatMakeARecord)
{
    const struct {
        int fixedSize;
        bool variable;
        int tailSize, bufferLength;
    } cases[] = {{0, false, 0, 0}, {0, true, 0, 0}, {4091, false, 0, 0}, {0, true, 64, 64}, {4, true, 0, 36}};
    for (const auto& [fixedSize, variable, tailSize, bufferLength] : cases) {
        MemoryTable table;
        table.field("STRAY");
        if (fixedSize > 0)
            table.newField(table.makeDef("A", FT_BLOCK, fixedSize));
        if (variable)
            table.newField(table.makeDef("B", FT_STRING, 9), true);
        table.createStruct("T", OpenFlags::ReadWrite, tailSize);
        EXPECT_EQ(table.status(), bufferLength > 0 ? TableStatus::Ok : TableStatus::StructureMismatch);
        EXPECT_EQ(table.getLenBuf(), bufferLength);
    }
}

TEST(TableStructure, DescribesItsKeysToTheRecordManager)
{
    MemoryTable table;
    table.newField(table.makeDef("A", FT_LONG));
    table.newField(table.makeDef("B", FT_STRING, 300));
    table.newField(table.makeDef("V", FT_LONG), true);
    EXPECT_FALSE(table.newSegment(table.field("A")));
    table.newKey(KeyFlags::Modifiable | KeyFlags::Special, std::string(40, 't'));
    EXPECT_REFUSED(table, newSegment(table.field("V")), StructureMismatch);
    table.newSegment(table.field("A"));
    table.newSegment(table.field("B"), KeyType::String, KeyFlags::Unique, 2, 5);
    table.appendKeys();
    table.newKey(KeyFlags::Unique, "Date");
    table.newSegment(table.field("B"));
    ASSERT_TRUE(table.createStruct("ACCOUNTS:ACC:2"));

    EXPECT_EQ(table.creationBlock().bytes(),
              "\x32\1\0\4\2\0\0\0\0\0\1\0\0\0\0\0"s + "\1\0\4\0\x12\1\0\0\0\0\1\0\0\0\0\0"s +
                  "\7\0\5\0\2\1\0\0\0\0\x0B\0\0\0\0\0"s + "\5\0\x2C\1\x81\1\0\0\0\0\x0B\0\0\0\0\0"s);
    EXPECT_THAT(table.getKeyNames(), ElementsAre(std::string(32, 't'), "* Date"));
    EXPECT_EQ(table.getInfo().systemName + "|" + table.getInfo().alias, "ACCOUNTS|ACC:2");

    table.field("A") = 0x44434241;
    table.field("B") = "0123456789";
    EXPECT_EQ(table.getBufKey(), "ABCD23456");
    ASSERT_TRUE(table.setAppIndex(0));
    EXPECT_EQ(table.getLenKey(), 255);
    EXPECT_EQ(table.getKeySeg(1), 2);
    EXPECT_REFUSED(table, setIndex(2), NoSuchKey);
    EXPECT_REFUSED(table, setIndex(3), BadKeyNumber);
    EXPECT_REFUSED(table, newKey(KeyFlags::Unique), AlreadyBuilt);
}

TEST(TableStructure, HoldsAtMost119Segments)
{
    MemoryTable table;
    table.newField(table.makeDef("A", FT_LONG));
    table.newKey(KeyFlags::Unique);
    for (int count = 0; count < 119; ++count)
        ASSERT_TRUE(table.newSegment(table.field("A")));
    EXPECT_REFUSED(table, newSegment(table.field("A")), TooManySegments);
    EXPECT_THAT((std::array{maxSegment(512), maxSegment(513), maxSegment(3584), maxSegment(4096)}),
                ElementsAre(8, 23, 54, 119));
}

TEST(TableFields, AreSelectedByMask)
{
    MemoryTable table;
    for (const char* name : {"K", "F"})
        table.newField(table.makeDef(name, FT_LONG));
    for (const char* name : {"P", "A"})
        table.newField(table.makeDef(name, FT_LONG), true);
    table.newKey(KeyFlags::Unique);
    table.newSegment(table.field("K"));
    ASSERT_TRUE(table.createStruct("T"));
    table.field("A").remove();
    EXPECT_EQ(table.hasField("X"), nullptr);
    table.field("X");

    EXPECT_EQ(namesOf(table, FieldMask::Bound), "KFPA");
    EXPECT_EQ(namesOf(table, FieldMask::CurrentKey | FieldMask::Free), "KX");
    EXPECT_EQ(namesOf(table, FieldMask::VariablePresent), "P");
    EXPECT_EQ(namesOf(table, FieldMask::VariableAbsent), "A");

    EXPECT_EQ(&table.addField("P"), table.getField(2));
    EXPECT_EQ(table.status(), TableStatus::FieldExists);
    table.delField(table.field("F"));
    table.delField(table.field("A"));
    table.addField(DFieldDef(FT_LONG, 4, "N")) = 8;
    table.storeRecord();
    table.removeVar();
    EXPECT_EQ(namesOf(table, FieldMask::TailItems), "");
    ASSERT_TRUE(table.restoreRecord());
    EXPECT_EQ(namesOf(table, FieldMask::Fixed | FieldMask::TailItems), "KFPN");
}

TEST(TableFields, AreCopiedByNumberOrByName)
{
    const test::TempFolder folder;
    Rows source(folder);
    addRow(source, 40000, 7);
    MemoryTable target;
    target.newField(target.makeDef("TYPE", FT_DBF_CHAR, 8));
    ASSERT_TRUE(target.createStruct("T"));

    target.assign(source);
    EXPECT_EQ(target.field("TYPE").asString(), "40000");
    EXPECT_EQ(target.field(2).asString(), "7");
    EXPECT_TRUE(target.isEqual(source));

    target.assignByName(source);
    EXPECT_EQ(target.recordImage(), "7       ");
    EXPECT_FALSE(target.isEqual(source));

    VarList values;
    values.add(source.field("ID"));
    values.add("no number");
    target.assign(values);
    EXPECT_EQ(target.field("TYPE").asString(), "40000");
}

/// The contract of every kind.
class AnyTable : public testing::TestWithParam<TableKind> {
protected:
    void SetUp() override { addRows(table, 6); }

    test::TempFolder folder;
    Rows inFile{folder};
    Numbers inMemory;
    DTable& table = GetParam() == TableKind::Dbase ? static_cast<DTable&>(inFile) : inMemory;
};

TEST_P(AnyTable, WalksThroughBothFiltersAndTheCallback)
{
    ASSERT_TRUE(table.setFilter("TYPE != 3", FilterSlot::First) && table.setFilter("TYPE > 1", FilterSlot::Second));
    table.setFilterHandle([](DTable& row) { return idOf(row) != 6; });
    EXPECT_THAT(idsOf(table), ElementsAre(2, 4, 5));
    EXPECT_FALSE(table.filterResult());
    ASSERT_TRUE(table.getLastFilter() && table.getPrevFilter() && table.getPrevFilter());
    EXPECT_EQ(idOf(table), 2);
    EXPECT_REFUSED(table, getPrevFilter(), EndOfTable);

    table.filterOff();
    EXPECT_THAT(idsOf(table), ElementsAre(1, 2, 3, 4, 5));
    EXPECT_REFUSED(table, setFilter("TYPE = 1", FilterSlot::First), FilterSyntax);
    ASSERT_TRUE(table.setFilter("", FilterSlot::Second));
    EXPECT_THAT(idsOf(table), ElementsAre(1, 2, 4, 5));
}

TEST_P(AnyTable, FindsExactTexts)
{
    addRow(table, 12, 2);
    ASSERT_TRUE(table.findFirstRec("TYPE", "2"));
    EXPECT_EQ(idOf(table), 2);
    ASSERT_TRUE(table.findNextRec("TYPE", "2"));
    EXPECT_EQ(idOf(table), 12);
    EXPECT_REFUSED(table, findNextRec("TYPE", "2"), EndOfTable);
    EXPECT_REFUSED(table, findFirstRec("TYPE", "02"), EndOfTable);
}

TEST_P(AnyTable, RestoresWhatWasSaved)
{
    ASSERT_TRUE(table.setFilter("TYPE == %KIND% || ID == %KIND%", FilterSlot::First));
    *getFilterParamList().at(0) = 4;
    ASSERT_TRUE(table.findFirstRec("ID", "2") && table.pushState(StateParts::All));

    table.setFilter("ID == 1", FilterSlot::First);
    table.setFilter("ID == 1", FilterSlot::Second);
    table.setFilterHandle([](DTable&) { return false; });
    table.getLast();
    ASSERT_TRUE(table.popState());
    EXPECT_EQ(idOf(table), 2);
    EXPECT_THAT(idsOf(table), ElementsAre(4));
    EXPECT_FALSE(table.popState());
}

TEST_P(AnyTable, ReportsAPositionThatIsGone)
{
    DState state;
    table.storeState(state, StateParts::All);
    ASSERT_TRUE(table.deleteRecord());
    EXPECT_REFUSED(table, restoreState(state), NoCurrentRecord);
    EXPECT_TRUE(table.restoreState(state, StateParts::Filter1));
    EXPECT_TRUE(table.pushState(StateParts::Position) && table.popState());
}

TEST_P(AnyTable, KeepsSixteenStates)
{
    for (int count = 0; count < 16; ++count)
        ASSERT_TRUE(table.pushState(StateParts::Key));
    EXPECT_FALSE(table.pushState(StateParts::Key));
    table.clearState(15);
    EXPECT_TRUE(table.popState());
    EXPECT_FALSE(table.popState());
}

TEST_P(AnyTable, ShowsALentRecordUnderItsOwnPosition)
{
    table.getFirst();
    const Position first = table.getPos();
    std::string image(table.recordImage());
    table.getLast();

    table.relinkBuffer(image);
    table.setRelPos(first);
    EXPECT_EQ(std::pair(idOf(table), table.getPos()), std::pair(1, first));
    table.resetBuffer();
    table.setRelPos(kNoPosition);
    EXPECT_EQ(idOf(table), 6);
    EXPECT_NE(table.getPos(), first);
}

INSTANTIATE_TEST_SUITE_P(Kinds, AnyTable, testing::Values(TableKind::Dbase, TableKind::Memory),
                         [](const auto& kind) { return kind.param == TableKind::Dbase ? "Dbase" : "Memory"; });

}  // namespace
}  // namespace core
