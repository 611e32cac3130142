/*
 * Tests the dictionary and the database on top of it against real record files in temporary
 * folders. The fixture installs the record file manager and writes a sample dictionary of two
 * tables, NUMBERS and PEOPLE; a test then calls open() to start a session on it. The tests cover
 * opening a dictionary, building tables from its records, field and enumeration lookups,
 * locations, filters and transactions. The last one kills the end of a transaction at successive
 * file events and checks what the files hold afterwards.
 */
#include "kernel/data/tables/database/database.h"
#include "kernel/data/tables/dictionary/dictionary.h"
#include "kernel/data/tables/dictionary/record_files.h"
#include "kernel/data/tables/dictionary/tests/dictionary_writer.h"
#include "kernel/data/tables/tests/sample_tables.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "tests/support/file_faults/file_faults.h"

namespace core {
namespace {

using test_dictionary::DictionaryWriter;
using testing::ElementsAre;
using testing::Pair;

// The field numbers written to the registry, from ID as 1 to DAY as 6. Tests use 99 as a number
// that is not registered.
enum Field { kId = 1, kType, kName, kKind, kNote, kDay };

/// NUMBERS: ID and TYPE, keyed as the memory table Numbers is. PEOPLE: its fields recorded out of order, a variable
/// NOTE, a special key and the read-only mark.
void writeSample(DictionaryWriter& dictionary)
{
    // DAY is registered but belongs to neither table, so it can be reached through the registry
    // alone.
    dictionary.addField(kId, "ID", FT_LONG);
    dictionary.addField(kType, "TYPE", FT_LONG);
    dictionary.addField(kName, "NAME", FT_STRING, 20);
    dictionary.addField(kKind, "KIND", FT_SHORT);
    dictionary.addField(kNote, "NOTE", FT_STRING, 40);
    dictionary.addField(kDay, "DAY", FT_DATE);

    dictionary.addTable(1, "NUMBERS", "numbers.btr");
    dictionary.addStructureField(1, kId, 0, 0);
    dictionary.addStructureField(1, kType, 0, 1);
    dictionary.addKey(1, 0, 2, "ID");
    dictionary.addSegment(1, 0, 0, kId);
    dictionary.addKey(1, 1, 3, "TYPE");
    dictionary.addSegment(1, 1, 0, kType);
    dictionary.addKey(1, 2, 2, "TYPE and ID");
    // Segment 1 is written before segment 0, so the key comes out as TYPE and then ID only if
    // segments are read by SegNum.
    dictionary.addSegment(1, 2, 1, kId);
    dictionary.addSegment(1, 2, 0, kType);

    dictionary.addTable(2, "PEOPLE", "people.btr", 1, 1, 2048);
    // Written as NOTE, NAME, KIND, ID. Sorted by VarPart and FieldNum they become ID (0, 0), KIND
    // (0, 1), NAME (0, 2) and NOTE (1, 0).
    dictionary.addStructureField(2, kNote, 1, 0);
    dictionary.addStructureField(2, kName, 0, 2);
    dictionary.addStructureField(2, kKind, 0, 1);
    dictionary.addStructureField(2, kId, 0, 0);
    dictionary.addKey(2, 0, 2, "По имени"_dos);
    dictionary.addSegment(2, 0, 0, kName);
    dictionary.addKey(2, 1, 3, "KIND");
    dictionary.addSegment(2, 1, 0, kKind);
    // Gives ID an explicit key type in place of the one that follows from its field type.
    dictionary.addSegment(2, 1, 1, kId, 0, 0, static_cast<int>(KeyType::String));
    // Number 0 again, but in the special key set, so it does not clash with the first normal key.
    dictionary.addKey(2, 0, 2, "Prefix", true);
    dictionary.addSegment(2, 0, 0, kName, 5, 1, 0, true);

    // Written in the order 2, 1, 3 so that a walk in value order can be told from one in record
    // order.
    dictionary.addEnum(kKind, 2, "Second of the kinds");
    dictionary.addEnum(kKind, 1, "First");
    dictionary.addEnum(kKind, 3, "Third");
}

class DictionaryFolder : public testing::Test {
protected:
    DictionaryFolder()
    {
        // The manager must be set before a session opens. The writer is a local, so it is
        // destroyed before any test body runs.
        useRecordFiles();
        DictionaryWriter dictionary(folder.path());
        writeSample(dictionary);
    }

    ~DictionaryFolder() override
    {
        // The database closes while its record manager is still set; the temporary folder, a
        // member, is destroyed after this body.
        closeDataBase();
        setRecordManager(nullptr);
    }

    // A failed ASSERT leaves this function alone, not the test that called it.
    void open() { ASSERT_TRUE(openDBSession(folder.path())) << static_cast<int>(DBStatus()); }

    test::TempFolder folder;
};

TEST_F(DictionaryFolder, OpensOnlyWhole)
{
    // Takes away one file at a time from an otherwise complete dictionary, including one of the
    // special pair, and expects the whole session to be refused.
    const struct {
        std::string_view missing;
        TableStatus status;
    } cases[] = {{"_tbls.ddf", TableStatus::FileNotFound},
                 {"_enums.ddf", TableStatus::FileNotFound},
                 {"_sp_segs.ddf", TableStatus::FileNotFound}};
    for (const auto& [missing, status] : cases) {
        test::TempFolder other;
        {
            DictionaryWriter dictionary(other.path());
        }
        ASSERT_TRUE(platform::removeFile(other.path(missing)));
        EXPECT_FALSE(openDBSession(other.path())) << missing;
        EXPECT_EQ(DBStatus(), status) << missing;
        // A refused dictionary leaves no session behind.
        EXPECT_EQ(DataBaseAgent::getSessionCount(), -1);
    }

    // All files are present here, but the version written is 200 where TableDefinition2::kVersion
    // is 201.
    test::TempFolder older;
    {
        DictionaryWriter dictionary(older.path(), 200);
    }
    EXPECT_FALSE(openDBSession(older.path()));
    EXPECT_EQ(DBStatus(), TableStatus::WrongDictionaryVersion);

    open();
    EXPECT_FALSE(folder.exists("_classes.ddf") || folder.exists("_inverts.ddf"));
    // Nine dictionary files (structures, fields, files, two of keys, two of segments,
    // enumerations, attributes) and the two caches.
    EXPECT_EQ(DataBaseAgent::getTables().size(), 11u);

    // Of the two that the database leaves alone, the classes are made when missing.
    const classDefinition2 classes(folder.path());
    EXPECT_TRUE(classes.isReady());
    const invertDefinition2 inversions(folder.path());
    // Its default flags lack CreateIfMissing, which those of the classes include.
    EXPECT_EQ(inversions.status(), TableStatus::FileNotFound);
}

TEST_F(DictionaryFolder, BuildsATableByNameAsItDescribesIt)
{
    open();
    // The name splits at the first colon: PEOPLE is looked up in the dictionary, and all of
    // STAFF:1 is the alias.
    DTable* people = openTable("PEOPLE:STAFF:1", OpenFlags::Usual);
    ASSERT_TRUE(people) << static_cast<int>(DBStatus());
    EXPECT_EQ(people->getSystemName(), "PEOPLE");
    EXPECT_EQ(people->getAliasName(), "STAFF:1");
    EXPECT_EQ(people->getPath() + people->getFileName(), folder.path("people.btr"));
    // The data file is made by this first opening.
    EXPECT_TRUE(folder.exists("people.btr"));

    std::vector<std::pair<std::string, bool>> fields;
    for (DField* field : people->fields())
        fields.emplace_back(field->getName(), field->isVariable());
    // Order by VarPart and FieldNum, not the order in which the fields were written; VarPart 1
    // makes NOTE variable.
    EXPECT_THAT(fields, ElementsAre(Pair("ID", false), Pair("KIND", false), Pair("NAME", false), Pair("NOTE", true)));

    // The special key follows the normal ones as key 2, with "* " before its title.
    EXPECT_THAT(people->getKeyNames(), ElementsAre("По имени"_dos, "KIND", "* Prefix"));
    const TableKey& name = *people->getKeySpec(0);
    ASSERT_EQ(name.segments.size(), 1u);
    // The segment was written without a length or a type, so it covers all 20 characters of NAME
    // and takes its type from the field.
    EXPECT_EQ(name.segments[0].length, 20);
    EXPECT_EQ(name.segments[0].type, KeyType::ZString);
    const TableKey& kind = *people->getKeySpec(1);
    ASSERT_EQ(kind.segments.size(), 2u);
    EXPECT_EQ(kind.segments[0].type, KeyType::Integer);
    EXPECT_EQ(kind.segments[1].field->getName(), "ID");
    EXPECT_TRUE(hasAny(kind.flags, KeyFlags::Duplicates));
    const TableKey& prefix = *people->getKeySpec(2);
    // The segment skips one character and covers the next five.
    EXPECT_EQ(prefix.segments[0].offset, 1);
    EXPECT_EQ(prefix.segments[0].length, 5);
    EXPECT_TRUE(hasAny(prefix.flags, KeyFlags::Special | KeyFlags::Duplicates));

    people->field("ID") = 7;
    people->field("NAME") = "Ivanov";
    people->field("NOTE") = "a note";
    ASSERT_TRUE(people->insertRecord());
    ASSERT_TRUE(people->setIndex(2));
    // Key 2 compares characters 1 to 5, which are "vanov" in both names, so the different first
    // letter does not prevent the match.
    people->field("NAME") = "Xvanov";
    ASSERT_TRUE(people->getEQ());
    EXPECT_EQ(people->field("NOTE").asString(), "a note");

    // The dictionary marks PEOPLE read-only for those who obey it.
    DTable* reader = openTable("PEOPLE:READER", OpenFlags::Usual | OpenFlags::ObeyDictionary);
    ASSERT_TRUE(reader && reader->getFirst());
    // The table opened as STAFF accepted an insertion into the same file; only this one was opened
    // with ObeyDictionary.
    EXPECT_FALSE(reader->deleteRecord());
    EXPECT_EQ(openTable("NOBODY", OpenFlags::Usual), nullptr);
}

TEST_F(DictionaryFolder, RefusesAStructureWithAFieldItDoesNotKnow)
{
    test::TempFolder broken;
    {
        DictionaryWriter dictionary(broken.path());
        dictionary.addField(kId, "ID", FT_LONG);
        dictionary.addField(kType, "TYPE", FT_LONG);
        dictionary.addTable(1, "UNREGISTERED", "unregistered.btr");
        dictionary.addStructureField(1, kId, 0, 0);
        // Field 99 is in the structure but not in the field registry.
        dictionary.addStructureField(1, 99, 0, 1);
        dictionary.addKey(1, 0, 2, "ID");
        dictionary.addSegment(1, 0, 0, kId);
        // TYPE is a registered field, but not one of this table's.
        dictionary.addTable(2, "FOREIGNKEY", "foreign.btr");
        dictionary.addStructureField(2, kId, 0, 0);
        dictionary.addKey(2, 0, 2, "TYPE");
        dictionary.addSegment(2, 0, 0, kType);
    }
    ASSERT_TRUE(openDBSession(broken.path())) << static_cast<int>(DBStatus());
    for (const std::string_view name : {"UNREGISTERED", "FOREIGNKEY"}) {
        EXPECT_EQ(openTable(name, OpenFlags::Usual), nullptr) << name;
        EXPECT_EQ(DBStatus(), TableStatus::UnknownField) << name;
    }
    // Both tables are refused before a data file is made.
    EXPECT_FALSE(broken.exists("unregistered.btr") || broken.exists("foreign.btr"));
}

TEST_F(DictionaryFolder, AnswersWhatItReadOnceFromMemory)
{
    open();
    Dictionary& dictionary = *theDictionary();
    // The first opening makes the dictionary read PEOPLE. Closing the table must not discard what
    // was read.
    ASSERT_TRUE(closeTable(openTable("PEOPLE", OpenFlags::Usual)));
    // The counters are compared with their values at this point, as opening the session and the
    // table has already searched the files.
    const int structureSearches = dictionary.tableDB()->fileSearches();
    const int segmentSearches = dictionary.segsDB(false)->fileSearches();
    DTable* again = openTable("PEOPLE", OpenFlags::Usual);
    ASSERT_TRUE(again);
    EXPECT_EQ(dictionary.tableDB()->fileSearches(), structureSearches);
    EXPECT_EQ(dictionary.segsDB(false)->fileSearches(), segmentSearches);
    // One segment for the key by name, two for KIND and one for the special key.
    EXPECT_EQ(again->getSgmNum(), 4);
    EXPECT_EQ(again->getField(2)->getName(), "NAME");
}

TEST_F(DictionaryFolder, KnowsTheFieldsAndRegistersNone)
{
    open();
    const auto name = getFieldDef("NAME");
    ASSERT_TRUE(name);
    EXPECT_EQ(name->number, kName);
    EXPECT_EQ(name->size, 20);
    // KIND was written without a size; FT_SHORT supplies 2.
    EXPECT_EQ(getFieldDef(kKind)->size, 2);
    EXPECT_EQ(getSystemField(kDay)->getType(), FT_DATE);
    EXPECT_FALSE(existField(99));
    EXPECT_EQ(DBStatus(), TableStatus::KeyNotFound);

    // The field file is open read-only, so the record manager refuses every try.
    EXPECT_FALSE(registerField(DFieldDef(FT_LONG, kDefaultSize, "EXTRA")));
    EXPECT_NE(DBStatus(), TableStatus::Ok);
    EXPECT_FALSE(existField("EXTRA"));
    closeDataBase();
    // Without a session there is no dictionary to ask, and the call still returns false.
    EXPECT_FALSE(registerField(DFieldDef(FT_LONG, kDefaultSize, "EXTRA")));
}

TEST_F(DictionaryFolder, GivesTheTextsOfEnumeratedValues)
{
    open();
    DField kind(*getFieldDef(kKind));
    // The value matters for getEnumValue(&kind) further down; hasEnum and getEnumCount concern the
    // field as a whole.
    kind = 2;
    EXPECT_TRUE(hasEnum(&kind));
    EXPECT_EQ(getEnumCount(&kind), 3);

    // Length 5 cuts the text to "Secon", -1 keeps it whole, and 0 gives an empty text that still
    // counts as known. Value 9 has no text and yields "---".
    const struct {
        int value, length;
        std::string_view text;
        bool known;
    } cases[] = {{2, 5, "Secon", true}, {2, -1, "Second of the kinds", true}, {3, 0, "", true}, {9, -1, "---", false}};
    for (const auto& [value, length, text, known] : cases) {
        const EnumText answer = getEnumValue(kKind, value, length);
        EXPECT_EQ(answer.text, text) << value << " " << length;
        EXPECT_EQ(answer.known, known) << value << " " << length;
        // The same question a second time must get the same text, including the cut one and the
        // missing one, so a cached answer cannot differ from the first.
        EXPECT_EQ(getEnumValue(kKind, value, length).text, text) << "cached";
    }
    EXPECT_EQ(getEnumValue(&kind).text, "Second of the kinds");

    std::vector<std::pair<int, std::string>> walk;
    DEnumDef cursor;
    for (bool found = getFirstEnum(&kind, cursor); found; found = getNextEnum(cursor))
        walk.emplace_back(cursor.value, cursor.text);
    // Ordered by value, although 2 was written first.
    EXPECT_THAT(walk, ElementsAre(Pair(1, "First"), Pair(2, "Second of the kinds"), Pair(3, "Third")));

    DField id(*getFieldDef(kId));
    EXPECT_FALSE(hasEnum(&id));
    // A field without texts ends the walk before it starts.
    EXPECT_FALSE(getFirstEnum(&id, cursor));
}

TEST_F(DictionaryFolder, TellsWhereATableLives)
{
    // Asked before open(), so there is no dictionary yet.
    EXPECT_EQ(getTableLocation("NUMBERS").status, TableStatus::NoDatabase);
    open();
    const TableLocation numbers = getTableLocation("NUMBERS");
    EXPECT_EQ(numbers.status, TableStatus::Ok);
    EXPECT_EQ(numbers.fileName, "numbers.btr");
    // The location is the folder of the dictionary itself.
    EXPECT_EQ(numbers.folder, folder.path());
    EXPECT_EQ(getTableLocation("NOBODY").status, TableStatus::KeyNotFound);
}

TEST_F(DictionaryFolder, FiltersARecordFileAsItsCopyInMemory)
{
    open();
    DTable* file = openTable("NUMBERS", OpenFlags::Usual);
    ASSERT_TRUE(file);
    addRows(*file, 30);
    // Opened after the 30 rows were added, so that the copy loads them all.
    DTable* memory = openTable("NUMBERS:COPY", OpenFlags::Memory | OpenFlags::LoadFromFile);
    ASSERT_TRUE(memory);

    for (const std::string_view filter : {"(TYPE == 1 || TYPE == 2) && ID > 10", "ID < 3 || TYPE == 5 && ID > 20"}) {
        ASSERT_TRUE(file->setFilter(filter, FilterSlot::First));
        ASSERT_TRUE(memory->setFilter(filter, FilterSlot::First));
        EXPECT_EQ(idsOf(*file), idsOf(*memory)) << filter;
    }
    // The second filter is still set. && binds tighter than ||, so ID < 3 gives 1 and 2, and TYPE
    // == 5 && ID > 20 adds 25. Grouped the other way, 1 and 2 would be missing.
    EXPECT_THAT(idsOf(*file), ElementsAre(1, 2, 25));
}

TEST_F(DictionaryFolder, RetriesATransactionAfterALockConflictFortyTimes)
{
    open();
    int retries = 0;
    // Each pass begins a transaction and ends it with a lock conflict, until the answer is no
    // longer Retry.
    while (beginTransaction() && terminateTransaction(TableStatus::RecordLocked) == TransactionResult::Retry)
        ++retries;
    // The 39 passes that were told to retry and the last one, which was not, make 40 attempts.
    EXPECT_EQ(retries, 39);
    EXPECT_EQ(transactionLevel(), 0);
}

TEST_F(DictionaryFolder, AbortsATransactionOverTwoFiles)
{
    open();
    DTable* numbers = openTable("NUMBERS", OpenFlags::Usual);
    DTable* people = openTable("PEOPLE", OpenFlags::Usual);
    ASSERT_TRUE(numbers && people);
    // These rows are written before the transaction and must survive it.
    addRows(*numbers, 2);

    ASSERT_TRUE(beginTransaction());
    addRow(*numbers, 3);
    people->field("NAME") = "Petrov";
    ASSERT_TRUE(people->insertRecord());
    // Deletes a row that existed before the transaction, so the abort has to bring back a record
    // as well as drop the new ones.
    ASSERT_TRUE(numbers->getFirst() && numbers->deleteRecord());
    ASSERT_TRUE(abortTransaction());

    EXPECT_THAT(idsOf(*numbers), ElementsAre(1, 2));
    EXPECT_EQ(people->getRecNum(), 0);
}

TEST_F(DictionaryFolder, KeepsATransactionWholeThroughAKillAtAnyWriteOrSyncOfItsEnd)
{
    // What the two files hold: the IDs of NUMBERS, then the names of PEOPLE.
    const auto state = [&] {
        // Opens a session of its own and closes it again, so the result comes from the files and
        // not from tables left open by the run.
        open();
        std::vector<std::string> seen;
        for (const int id : idsOf(*openTable("NUMBERS", OpenFlags::Usual)))
            seen.push_back(std::to_string(id));
        DTable* people = openTable("PEOPLE", OpenFlags::Usual);
        for (bool found = people->getFirst(); found; found = people->getNext())
            seen.push_back(people->field("NAME").asString());
        closeDataBase();
        return seen;
    };
    const auto prepare = [&] {
        // Removes both files so that a new run does not start from what the last one left; opening
        // the tables makes them again.
        for (const char* name : {"numbers.btr", "people.btr"})
            platform::removeFile(folder.path(name));
        open();
        addRows(*openTable("NUMBERS", OpenFlags::Usual), 5);
        DTable* people = openTable("PEOPLE", OpenFlags::Usual);
        people->field("NAME") = "Ivanov";
        EXPECT_TRUE(people->insertRecord());
        closeDataBase();
    };
    // PEOPLE is opened by name after the transaction has begun and written NUMBERS.
    const auto transact = [&](int killAt) {
        open();
        DTable* numbers = openTable("NUMBERS", OpenFlags::Usual);
        EXPECT_TRUE(beginTransaction());
        // Adds 6 and deletes the first row, 1, so NUMBERS goes from 1 to 5 to 2 to 6.
        EXPECT_TRUE(addRow(*numbers, 6) && numbers->getFirst() && numbers->deleteRecord());
        DTable* people = openTable("PEOPLE", OpenFlags::Usual);
        people->field("NAME") = "Petrov";
        EXPECT_TRUE(people->insertRecord());
        ::test::dieAtFileEvent(killAt);
        // The kill is armed just before this call and disarmed with 0 just after it, so writes
        // made earlier in the transaction or later at closing are not counted.
        const bool ended = endTransaction();
        ::test::dieAtFileEvent(0);
        closeDataBase();
        return ended;
    };

    prepare();
    // Taken from an undisturbed preparation, as the state a lost transaction must return to.
    const std::vector<std::string> before = state();
    ASSERT_THAT(before, ElementsAre("1", "2", "3", "4", "5", "Ivanov"));
    const std::vector<std::string> after{"2", "3", "4", "5", "6", "Ivanov", "Petrov"};
    const int points = ::test::runAtEachKillPoint({
        .prepare = prepare,
        .run = transact,
        .check =
            [&](bool ended) {
                const std::vector<std::string> seen = state();
                // Reported success demands the complete new state. After a failure either state is
                // accepted, since the kill may fall on either side of the point where the
                // transaction takes hold, but a mixture of the two is not.
                if (ended)
                    EXPECT_EQ(seen, after);
                else
                    EXPECT_TRUE(seen == before || seen == after) << testing::PrintToString(seen);
            },
    });
    // Guards against a run in which hardly any file events were met and the checks above proved
    // little.
    EXPECT_GT(points, 10);
}

}  // namespace
}  // namespace core
