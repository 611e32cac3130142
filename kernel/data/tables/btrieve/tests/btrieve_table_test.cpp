#include "kernel/data/io/protocol.h"
#include "kernel/data/tables/btrieve/btrieve_table.h"
#include "kernel/data/tables/database/database.h"
#include "kernel/data/tables/filters/filter_parser.h"
#include "kernel/data/tables/tests/sample_tables.h"
#include "platform/os/encoding.h"
#include "tests/support/second_process.h"

namespace core {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// A record file of the longs ID and TYPE, as the memory table Numbers has them, and a variable TEXT. Key 0 is ID;
/// key 1, with duplicates, is TYPE; key 2 is TYPE and ID.
class NumberFile : public BtrieveTable {
public:
    explicit NumberFile(const test::TempFolder& folder, OpenFlags flags = OpenFlags::Usual, int tailSize = 32,
                        std::string_view fileName = "numbers.btr")
    {
        newField(makeDef("ID", FT_LONG));
        newField(makeDef("TYPE", FT_LONG));
        newField(makeDef("TEXT", FT_STRING, 4000), true);
        newKey(KeyFlags::Modifiable, "ID");
        newSegment(field("ID"));
        newKey(KeyFlags::Duplicates | KeyFlags::Modifiable, "TYPE");
        newSegment(field("TYPE"));
        newKey(KeyFlags::Modifiable, "TYPE and ID");
        newSegment(field("TYPE"));
        newSegment(field("ID"));
        createStruct("NUMBERS", flags, 1024, tailSize, fileName, folder.path());
    }
};

/// Many changes at the cost of one.
class Batch {
public:
    Batch() { EXPECT_EQ(call(records::op::kBeginTransaction), records::status::kOk); }
    ~Batch() { EXPECT_EQ(call(records::op::kEndTransaction), records::status::kOk); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

private:
    static int call(int operation)
    {
        records::PositionBlock position{};
        std::uint32_t length = 0;
        std::array<char, kKeyBufferLength> key{};
        return records::BTRCALL(operation, position, nullptr, length, key.data(), kKeyBufferLength, 0);
    }
};

std::vector<int> idsBackwards(DTable& table)
{
    std::vector<int> ids;
    for (bool found = table.getLastFilter(); found; found = table.getPrevFilter())
        ids.push_back(idOf(table));
    return ids;
}

std::vector<int> allIds(DTable&& table)
{
    std::vector<int> ids;
    for (bool found = table.getFirst(); found; found = table.getNext())
        ids.push_back(idOf(table));
    return ids;
}

std::vector<int> allIds(DTable& table)
{
    return allIds(std::move(table));
}

/// The database log's lines about the record files of tables.
struct TableLog : Protocol {
    void print(std::string_view section, std::string_view message) override
    {
        if (section == "BtrieveTable")
            lines.emplace_back(message);
    }
    std::vector<std::string> lines;
};

class RecordFile : public testing::Test {
protected:
    test::TempFolder folder;
};

TEST_F(RecordFile, IsMadeWhereTheFlagsAskForIt)
{
    NumberFile missing(folder, OpenFlags::ReadWrite);
    EXPECT_FALSE(missing.isReady());
    EXPECT_EQ(missing.status(), TableStatus::FileNotFound);
    EXPECT_FALSE(folder.exists("numbers.btr"));

    {
        NumberFile made(folder);
        ASSERT_TRUE(made.isReady()) << static_cast<int>(made.status());
        EXPECT_EQ(made.getFullPath(), folder.path("numbers.btr"));
        addRows(made, 3);
    }
    EXPECT_THAT(allIds(NumberFile(folder)), ElementsAre(1, 2, 3));
    EXPECT_THAT(allIds(NumberFile(folder, OpenFlags::Usual | OpenFlags::CreateAnew)), IsEmpty());

    {
        NumberFile temporary(folder, OpenFlags::Usual | OpenFlags::Temporary, 32, "scratch.btr");
        ASSERT_TRUE(temporary.isReady());
        EXPECT_TRUE(folder.exists("scratch.btr"));
        EXPECT_TRUE(temporary.close());
        EXPECT_FALSE(temporary.close());
    }
    EXPECT_FALSE(folder.exists("scratch.btr"));
}

TEST_F(RecordFile, TellsTheDatabaseLogOfEachFileItMakes)
{
    TableLog log;
    ASSERT_TRUE(openDBSession({}, &log));
    {
        NumberFile made(folder);
    }
    {
        NumberFile opened(folder);
    }
    closeDataBase();
    EXPECT_THAT(log.lines,
                ElementsAre("creating table NUMBERS " + folder.path("numbers.btr") + " ...", "create status 0"));
}

TEST_F(RecordFile, TellsTheDatabaseLogOfAFileThatCannotBeOpened)
{
    TableLog log;
    folder.write("numbers.btr", "no record file");
    ASSERT_TRUE(openDBSession({}, &log));
    {
        NumberFile opened(folder);
        EXPECT_EQ(opened.status(), TableStatus(records::status::kNotARecordFile));
    }
    closeDataBase();
    EXPECT_THAT(log.lines, ElementsAre("open " + folder.path("numbers.btr") + " status 30"));
}

TEST_F(RecordFile, TakesPathsAsLongAsTheKeyBufferHolds)
{
    const std::string deep(180 - folder.path().size(), 'd');
    folder.write(deep + "/placeholder", "");
    const NumberFile reachable(folder, OpenFlags::Usual, 32, deep + "/numbers.btr");
    EXPECT_TRUE(reachable.isReady());
    EXPECT_GT(reachable.getFullPath().size(), 128u);

    const std::string beyond(260 - folder.path().size(), 'b');
    const NumberFile tooLong(folder, OpenFlags::Usual, 32, beyond + "/numbers.btr");
    EXPECT_FALSE(tooLong.isReady());
    EXPECT_EQ(tooLong.status(), TableStatus(records::status::kInvalidFileName));
}

TEST_F(RecordFile, ReadsByKeyAndByPosition)
{
    NumberFile table(folder);
    for (const auto& [id, type] : {std::pair{5, 2}, {1, 9}, {3, 2}, {7, 0}})
        ASSERT_TRUE(addRow(table, id, type));
    EXPECT_EQ(table.getRecNum(), 4);
    const auto stat = table.stat();
    ASSERT_TRUE(stat);
    EXPECT_EQ(stat->keyCount, 3);
    EXPECT_EQ(stat->pageSize, 1024);

    EXPECT_THAT(allIds(table), ElementsAre(1, 3, 5, 7));
    ASSERT_TRUE(table.setIndex(2));
    EXPECT_THAT(allIds(table), ElementsAre(7, 3, 5, 1));

    ASSERT_TRUE(table.setIndex(0));
    const struct {
        bool (BtrieveTable::*read)();
        int key, found;
    } cases[] = {{&BtrieveTable::getEQ, 3, 3},
                 {&BtrieveTable::getGR, 3, 5},
                 {&BtrieveTable::getGE, 4, 5},
                 {&BtrieveTable::getLS, 3, 1},
                 {&BtrieveTable::getLE, 6, 5}};
    for (const auto& [read, key, found] : cases) {
        table.field("ID") = key;
        ASSERT_TRUE((table.*read)()) << key;
        EXPECT_EQ(idOf(table), found) << key;
    }
    table.field("ID") = 4;
    EXPECT_REFUSED(table, getEQ(), KeyNotFound);

    table.field("ID") = 5;
    ASSERT_TRUE(table.getEQ());
    const Position five = table.getPos();
    ASSERT_TRUE(table.getFirst() && table.goToPos(five));
    EXPECT_EQ(table.field("TYPE").asInt(), 2);
    ASSERT_TRUE(table.getNext());
    EXPECT_EQ(idOf(table), 7);

    table.field("TYPE") = 4;
    ASSERT_TRUE(table.updateRecord());
    ASSERT_TRUE(table.deleteRecord());
    EXPECT_TRUE(table.getPrev());
    EXPECT_EQ(idOf(table), 5);
    table.field("ID") = 1;
    EXPECT_REFUSED(table, insertRecord(), DuplicateKey);
}

TEST_F(RecordFile, KeepsTheVariablePartOfEachRecord)
{
    {
        NumberFile writer(folder);
        for (int id = 1; id <= 3; ++id) {
            writer.clear();
            writer.field("ID") = id;
            writer.field("TEXT") = std::string(id * 5, 'a' + id);
            ASSERT_TRUE(writer.insertRecord());
        }
    }
    NumberFile reader(folder);
    std::vector<std::string> texts;
    for (bool found = reader.getLast(); found; found = reader.getPrev())
        texts.push_back(reader.field("TEXT").asString());
    EXPECT_THAT(texts, ElementsAre(std::string(15, 'd'), std::string(10, 'c'), std::string(5, 'b')));

    // The record manager cannot test a variable field, so the table does.
    ASSERT_TRUE(reader.setFilter("TEXT == " + std::string(10, 'c'), FilterSlot::First));
    EXPECT_THAT(idsOf(reader), ElementsAre(2));
    ASSERT_TRUE(reader.setFilter("TEXT != " + std::string(10, 'c') + " && ID > 1", FilterSlot::First));
    EXPECT_THAT(idsOf(reader), ElementsAre(3));
}

TEST_F(RecordFile, GrowsItsBufferForALongRecordAndWalksOn)
{
    // 4 + 4 fixed bytes and a tail that makes the buffer 1000 bytes long.
    {
        NumberFile writer(folder, OpenFlags::Usual, 992);
        ASSERT_EQ(writer.getLenBuf(), 1000);
        for (const int id : {1, 2, 3}) {
            writer.clear();
            writer.field("ID") = id;
            writer.field("TEXT") = std::string(id == 2 ? 2983 : 10, 'x');
            ASSERT_TRUE(writer.insertRecord());
        }
    }

    NumberFile reader(folder, OpenFlags::Usual, 992);
    ASSERT_TRUE(reader.getFirst());
    EXPECT_EQ(reader.getLenBuf(), 1000);
    ASSERT_TRUE(reader.getNext());
    EXPECT_EQ(reader.getLenBuf(), 4584);  // 1000 + 512 + 1024 + 2048
    EXPECT_EQ(idOf(reader), 2);
    EXPECT_EQ(reader.field("TEXT").asString(), std::string(2983, 'x'));
    EXPECT_EQ(reader.getReadedLen(), 3000);
    ASSERT_TRUE(reader.getNext());
    EXPECT_EQ(idOf(reader), 3);
    EXPECT_EQ(reader.field("TEXT").asString(), std::string(10, 'x'));
    EXPECT_REFUSED(reader, getNext(), EndOfTable);

    // The record manager hands a filtered read no more than the buffer holds; the rest is read after it.
    NumberFile filtered(folder, OpenFlags::Usual, 992);
    ASSERT_TRUE(filtered.setFilter("ID == 2", FilterSlot::First));
    ASSERT_TRUE(filtered.getFirstFilter());
    EXPECT_EQ(filtered.field("TEXT").asString(), std::string(2983, 'x'));
}

TEST_F(RecordFile, ProtectsAFileItMadeByTheOwnerName)
{
    NumberFile owned(folder, OpenFlags::Usual, 32, "owned.btr");
    ASSERT_TRUE(owned.close());
    ASSERT_TRUE(owned.makeTable({}, {}, "OWNER"));
    addRows(owned, 1);

    NumberFile stranger(folder, OpenFlags::Usual, 32, "owned.btr");
    ASSERT_TRUE(stranger.isReady());
    EXPECT_TRUE(stranger.getFirst());
    EXPECT_FALSE(stranger.deleteRecord());
    EXPECT_EQ(stranger.status(), TableStatus(records::status::kAccessDenied));
}

TEST_F(RecordFile, ChecksOwnerNamesBeforeTheRecordManagerSeesThem)
{
    NumberFile table(folder, OpenFlags::Usual, 32);
    ASSERT_TRUE(table.close());
    EXPECT_REFUSED(table, open(OpenMode::Normal, "ninechars"), BadOwner);
    EXPECT_FALSE(table.isOpened());
    ASSERT_TRUE(table.open(OpenMode::Normal));
    EXPECT_REFUSED(table, setOwner("OWNER", 4), BadAccessMode);
    EXPECT_REFUSED(table, setOwner("ninechars", 1), BadOwner);
}

TEST_F(RecordFile, OpensReadOnlyWhereAsked)
{
    {
        NumberFile writer(folder);
        addRows(writer, 2);
    }
    NumberFile reader(folder, OpenFlags::ReadOnly);
    ASSERT_TRUE(reader.isReady());
    ASSERT_TRUE(reader.getFirst());
    EXPECT_FALSE(reader.deleteRecord());
    EXPECT_FALSE(addRow(reader, 9));
    EXPECT_THAT(allIds(reader), ElementsAre(1, 2));
}

/// The rows of IDs 1 to 40, TYPE the last digit, in a record file and in memory.
class SameRows : public RecordFile {
protected:
    SameRows()
    {
        addRows(file, 40);
        addRows(memory, 40);
    }

    NumberFile file{folder};
    Numbers memory;
};

TEST_F(SameRows, FilterTheSameRowsAsAMemoryTable)
{
    const std::string_view filters[] = {
        "(ID < 4 || ID > 36) && TYPE != 7",
        "ID < 4 || ID > 36 && TYPE == 7",
        "(ID > 2 && TYPE < 5) || (ID < 15 && TYPE == 9)",
        "(TYPE == 1 || TYPE == 2) && (ID < 10 || ID > 30)",
        "TYPE == 3",
        "ID >= 5 && ID <= 8 && TYPE > 5",
        "TYPE == 4 || ID == 1 || ID == 40",
        "ID == 99",
    };
    for (const std::string_view filter : filters) {
        ASSERT_TRUE(file.setFilter(filter, FilterSlot::First)) << filter;
        ASSERT_TRUE(memory.setFilter(filter, FilterSlot::First)) << filter;
        EXPECT_EQ(idsOf(file), idsOf(memory)) << filter;
        EXPECT_EQ(idsBackwards(file), idsBackwards(memory)) << filter;
    }
    EXPECT_THAT(idsOf(file), IsEmpty());
}

TEST_F(SameRows, SendTheComparisonsInTheOrderOfTheFilterWithItsConnectors)
{
    // Each term as the record manager reads it: field offset, comparison code, connector (1 and, 2 or, 0 last).
    using Terms = std::vector<std::array<int, 3>>;
    const struct {
        std::string_view filter;
        Terms terms;
    } cases[] = {
        {"ID == 1 && TYPE == 2 || ID == 3", {{0, 1, 1}, {4, 1, 2}, {0, 1, 0}}},
        {"(ID < 4 || ID > 36) && TYPE != 7", {{0, 3, 2}, {0, 2, 1}, {4, 4, 0}}},
        {"ID >= 5 && (TYPE == 1 || TYPE <= 3)", {{0, 5, 1}, {4, 1, 2}, {4, 6, 0}}},
        {"TYPE == 3", {{4, 1, 0}}},
    };
    constexpr std::size_t kHeader = 8;
    constexpr std::size_t kTermHead = 7;
    for (const auto& [filter, terms] : cases) {
        ASSERT_TRUE(file.setFilter(filter, FilterSlot::First) && memory.setFilter(filter, FilterSlot::First)) << filter;
        const auto descriptor = ExtendedDescriptor::describe(*file.getFilter(FilterSlot::First));
        ASSERT_TRUE(descriptor) << filter;
        const std::string bytes = descriptor->bytes(file.getLenBuf());
        const auto word = [&](std::size_t at) { return static_cast<unsigned char>(bytes[at]) | bytes[at + 1] << 8; };
        ASSERT_EQ(word(6), static_cast<int>(terms.size())) << filter;
        Terms sent;
        for (std::size_t at = kHeader; sent.size() < terms.size(); at += kTermHead + word(at + 1))
            sent.push_back({word(at + 3), bytes[at + 5], bytes[at + 6]});
        EXPECT_EQ(sent, terms) << filter;
        EXPECT_EQ(idsOf(file), idsOf(memory)) << filter;
    }
}

TEST_F(SameRows, FilterWithTheParametersAsTheyAreNow)
{
    ASSERT_TRUE(file.setFilter("TYPE == %KIND% && ID > 20", FilterSlot::First));
    const FilterParameters parameters = getFilterParamList();
    ASSERT_EQ(parameters.size(), 1u);
    *parameters.front() = 3;
    EXPECT_THAT(idsOf(file), ElementsAre(23, 33));
    *parameters.front() = 8;
    EXPECT_THAT(idsOf(file), ElementsAre(28, 38));
}

TEST_F(SameRows, FilterAfterTheFileWasOpenedAgain)
{
    ASSERT_TRUE(file.setFilter("TYPE == 5 || ID == 2", FilterSlot::First));
    ASSERT_TRUE(file.reopen(OpenFlags::Usual));
    EXPECT_THAT(idsOf(file), ElementsAre(2, 5, 15, 25, 35));
    ASSERT_TRUE(file.setFilter("ID < 3", FilterSlot::Second));
    EXPECT_THAT(idsOf(file), ElementsAre(2));
}

/// ID with a short, a date, an amount and a text, in a record file and in memory alike.
template <class Table>
class Typed : public Table {
public:
    template <class... Arguments>
    explicit Typed(Arguments&&... arguments)
    {
        this->newField(Table::makeDef("ID", FT_LONG));
        this->newField(Table::makeDef("SMALL", FT_SHORT));
        this->newField(Table::makeDef("DAY", FT_DATE));
        this->newField(Table::makeDef("SUM", FT_MONEY));
        this->newField(Table::makeDef("NAME", FT_STRING, 8));
        this->newKey(KeyFlags::Modifiable, "ID");
        this->newSegment(this->field("ID"));
        this->createStruct("TYPED", OpenFlags::Usual, std::forward<Arguments>(arguments)...);
    }
};

TEST_F(RecordFile, FiltersEachTypeAsTheTableComparesIt)
{
    // The table tests again what the record manager lets through, but cannot find what it wrongly held back.
    Typed<BtrieveTable> file(1024, 0, "typed.btr", folder.path());
    ASSERT_TRUE(file.isReady());
    Typed<MemoryTable> memory;
    const struct {
        int small;
        std::string_view day, sum, name;
    } rows[] = {
        {-300, "31.01.2025", "-12,50", "Ivanov"}, {-1, "01.02.2024", "0,01", "ivanov"},
        {0, "15.12.2023", "-0,01", "Яковлев"},    {2, "02.01.2025", "1000000,00", "Ив"},
        {300, "01.01.2025", "12,49", ""},         {32000, "28.02.2024", "-1000000,00", "Ivanova"},
    };
    int id = 0;
    for (const auto& [small, day, sum, name] : rows) {
        ++id;
        for (DTable* table : {static_cast<DTable*>(&file), static_cast<DTable*>(&memory)}) {
            table->clear();
            table->field("ID") = id;
            table->field("SMALL") = small;
            table->field("DAY") = day;
            table->field("SUM") = sum;
            table->field("NAME") = platform::dosFromUtf8(name);
            ASSERT_TRUE(table->insertRecord()) << id;
        }
    }
    const std::string filters[] = {
        "SMALL < 0",
        "SMALL >= -1",
        "SMALL > 2 || SMALL == -300",
        "DAY < 01.01.2025",
        "DAY >= 28.02.2024",
        "DAY == 02.01.2025",
        "SUM < 0",
        "SUM > -0,01",
        "SUM <= 12,49",
        "NAME > Ivanov",
        "NAME < " + platform::dosFromUtf8("Ив"),
        "NAME <= Ivanov",
        "NAME != Ivanov && SUM > 0",
    };
    for (const std::string& filter : filters) {
        ASSERT_TRUE(file.setFilter(filter, FilterSlot::First)) << filter;
        ASSERT_TRUE(memory.setFilter(filter, FilterSlot::First)) << filter;
        EXPECT_EQ(idsOf(file), idsOf(memory)) << filter;
    }
}

TEST_F(RecordFile, FindsAFilteredRecordBeyondManyRejectedOnes)
{
    NumberFile table(folder);
    // Far more rejected records than 96 calls of the record manager examine.
    constexpr int kRows = 100 * ExtendedDescriptor::kMaxRejected;
    {
        const Batch batch;
        for (int id = 1; id <= kRows; ++id)
            ASSERT_TRUE(addRow(table, id, id == kRows ? 1 : 0));
    }
    ASSERT_TRUE(table.setFilter("TYPE == 1", FilterSlot::First));
    EXPECT_THAT(idsOf(table), ElementsAre(kRows));
}

TEST_F(RecordFile, GivesUpOnALockedRecordAndLeavesTheTransactionError)
{
    ASSERT_TRUE(openDBSession());
    NumberFile holder(folder);
    addRows(holder, 2);
    NumberFile other(folder);
    ASSERT_TRUE(holder.getFirst() && holder.lockRecord(LockMode::SingleNoWait));
    ASSERT_TRUE(other.getFirst());
    other.field("TYPE") = 5;

    int calls = 0;
    setWaitBlockHandle([&](int, int) { ++calls; });
    EXPECT_REFUSED(other, updateRecord(false), RecordLocked);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(transactionError(), TableStatus::RecordLocked);

    ASSERT_TRUE(holder.unlockRecord());
    EXPECT_TRUE(other.updateRecord(false));
    setWaitBlockHandle({});
    closeDataBase();
}

TEST_F(RecordFile, WaitsForALockedRecordAsLongAsTheApplicationLets)
{
    NumberFile holder(folder);
    addRows(holder, 1);
    NumberFile other(folder);
    ASSERT_TRUE(holder.getFirst() && holder.lockRecord(LockMode::SingleNoWait));
    ASSERT_TRUE(other.getFirst());

    std::vector<std::pair<int, int>> waits;
    int questions = 0;
    setWaitBlockHandle([&](int tries, int limit) { waits.emplace_back(tries, limit); });
    setTerminateBlockHandle([&] { return ++questions > 1 ? false : (holder.unlockRecord(), true); });
    EXPECT_TRUE(other.deleteRecord(true));
    EXPECT_EQ(questions, 1);
    ASSERT_EQ(waits.size(), 65u);
    EXPECT_EQ(waits[0], std::pair(1, 64));
    EXPECT_EQ(waits[63], std::pair(64, 64));
    EXPECT_EQ(waits[64], std::pair(64, 64));
    setWaitBlockHandle({});
    setTerminateBlockHandle({});
}

}  // namespace
}  // namespace core
