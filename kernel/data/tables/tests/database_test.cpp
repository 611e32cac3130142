/*
 * Exercises sessions, table sharing, opening and transactions through the global database
 * functions. The Database fixture supplies a folder with a dBASE file, a log and a
 * ScriptedManager, whose next answer a test can set and whose transaction calls it can read back.
 * openWithDictionary() installs that manager before it opens a session, since the manager provides
 * the dictionary. The destructor closes the database again, so that no state passes to the next
 * test.
 */
#include "kernel/data/io/protocol.h"
#include "kernel/data/tables/database/database.h"
#include "kernel/data/tables/database/record_manager.h"
#include "kernel/data/tables/tests/sample_tables.h"

namespace core {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

/// Knows ID (1), TYPE (2) and NOTE (3), and the table NUMBERS with a unique key over TYPE.
class SmallDictionary : public DataDictionary {
public:
    explicit SmallDictionary(TableStatus status) : status_(status) {}

    TableStatus status() const override { return status_; }

    std::optional<DFieldDef> getFieldDef(int number) override
    {
        if (number < 1 || number > std::ssize(names_))
            return std::nullopt;
        DFieldDef definition(FT_LONG, kDefaultSize, names_[number - 1]);
        definition.number = number;
        return definition;
    }

    std::optional<DFieldDef> getFieldDef(std::string_view name) override
    {
        // An unknown name makes find() return the end, which gives number 4, and the overload
        // above refuses that.
        return getFieldDef(static_cast<int>(std::ranges::find(names_, name) - names_.begin()) + 1);
    }

    std::optional<TableDescription> describe(std::string_view name) override
    {
        if (name != "NUMBERS")
            return std::nullopt;
        // NOTE is known to the dictionary but is no field of NUMBERS. The tail of 16 bytes is
        // where a table can still take it up.
        return TableDescription{.fields = {{1}, {2}}, .keys = {{.segments = {{2}}}}, .tailSize = 16};
    }

private:
    TableStatus status_;
    std::vector<std::string> names_{"ID", "TYPE", "NOTE"};
};

struct ScriptedManager : RecordManager {
    std::unique_ptr<DataDictionary> openDictionary(std::string_view) override
    {
        return std::make_unique<SmallDictionary>(answer);
    }

    std::unique_ptr<DTable> openTable(const TableRequest& request) override
    {
        // The table asked for always has rowCount rows, whatever its name, and serves as the
        // source for LoadFromFile.
        auto table = std::make_unique<Numbers>(OpenFlags::ReadWrite, request.name);
        addRows(*table, rowCount);
        return table;
    }

    TableStatus beginTransaction() override { return called('b'); }
    TableStatus endTransaction() override { return called('e'); }
    TableStatus abortTransaction() override { return called('a'); }
    TableStatus reset() override { return called('r'); }

    TableStatus called(char operation)
    {
        calls += operation;
        // A scripted answer holds for one transaction call, then falls back to Ok.
        // openDictionary() reads it without resetting it.
        return std::exchange(answer, TableStatus::Ok);
    }

    TableStatus answer = TableStatus::Ok;
    int rowCount = 3;
    std::string calls;
};

struct Log : Protocol {
    void print(std::string_view, std::string_view message) override { lines.emplace_back(message); }
    std::vector<std::string> lines;
};

class Database : public testing::Test {
protected:
    Database() { Rows{folder}; }

    ~Database() override
    {
        // The database must close while the manager and the log still exist, as closing writes to
        // the log and may call the manager.
        closeDataBase();
        setRecordManager(nullptr);
    }

    DTable* openRows(OpenFlags sharing, std::string_view name = "ROWS")
    {
        return openTable(name, OpenFlags::Dbase | sharing, "rows.dbf", folder.path());
    }

    void openWithDictionary()
    {
        setRecordManager(&manager);
        ASSERT_TRUE(openDBSession("DICT"));
    }

    test::TempFolder folder;
    ScriptedManager manager;
    Log log;
};

TEST_F(Database, LivesFromTheFirstSessionToTheLast)
{
    EXPECT_EQ(openRows(OpenFlags::None), nullptr);
    DataSession* session = openDBSession({}, &log);
    // The first openDBSession() also opens session 0, so there are two sessions, and the caller
    // holds session 1.
    EXPECT_EQ(DataBaseAgent::getSessionCount(), 2);
    // A fixed table belongs to all sessions, so closeTable() refuses it; it goes when session 1
    // closes.
    EXPECT_FALSE(closeTable(openRows(OpenFlags::Fixed, "ROWS:R")));
    EXPECT_FALSE(selectDBSession(nullptr));
    EXPECT_EQ(DBStatus(), TableStatus::UnknownSession);

    // With the last session opened by a caller the whole database closes, session 0 included. That
    // leaves nothing for closeDataBase() to close.
    ASSERT_TRUE(closeDBSession(session));
    EXPECT_EQ(DBStatus(), TableStatus::NoDatabase);
    EXPECT_FALSE(closeDataBase());
    EXPECT_THAT(log.lines,
                ElementsAre("starting ...", "open session 0", "select session 0", "open session 1", "select session 1",
                            "opening table 'ROWS:R' ...", "register BtrieveTable 'ROWS' as FIXED in session 1",
                            "ignore closing DBFTable 'ROWS' in session 1", "close session 1",
                            "close DBFTable 'ROWS' in session 1", "unregister DBFTable 'ROWS' as FIXED",
                            "select session 0", "closing ...", "close session 0", "closed\n"));
}

TEST_F(Database, SharesTablesByMode)
{
    openDBSession();
    DataSession* first = openDBSession();
    DTable* fixed = openRows(OpenFlags::Fixed | OpenFlags::ReadOnly);
    DTable* own = openRows(OpenFlags::Private);
    DTable* normal = openRows(OpenFlags::None);
    // A fixed table takes a new row although it was opened with ReadOnly.
    EXPECT_TRUE(addRow(*fixed, 1));
    // The private table is found again under another alias, while opening without a mode makes a
    // new object each time.
    EXPECT_EQ(openRows(OpenFlags::Private, "OTHER:ROWS"), own);
    EXPECT_NE(openRows(OpenFlags::None), normal);
    EXPECT_TRUE(closeTable(normal));

    DataSession* second = openDBSession();
    EXPECT_EQ(openRows(OpenFlags::Fixed), fixed);
    DTable* ownOfSecond = openRows(OpenFlags::Private);
    // The first session takes its private table and its remaining normal one along. The fixed
    // table stays, because the second session has opened it too.
    ASSERT_TRUE(closeDBSession(first));
    EXPECT_THAT(DataBaseAgent::getTables(), ElementsAre(fixed, ownOfSecond));
    EXPECT_EQ(currentDBSession(), second);

    // The extra session keeps the database open, so the empty list shows that the fixed table went
    // with the last session that had opened it. Closing the selected session leaves none selected,
    // hence NoSession.
    openDBSession();
    selectDBSession(second);
    ASSERT_TRUE(closeDBSession(second));
    EXPECT_THAT(DataBaseAgent::getTables(), IsEmpty());
    EXPECT_EQ(openRows(OpenFlags::None), nullptr);
    EXPECT_EQ(DBStatus(), TableStatus::NoSession);
}

TEST_F(Database, OnlyClosesTablesThatOthersOwn)
{
    DataSession* first = openDBSession();
    Rows kept(folder);
    auto dropped = std::make_unique<Numbers>();
    openDBSession();
    // The table is destroyed while another session is current, yet it must vanish from the list of
    // the session it was made in.
    dropped.reset();
    EXPECT_THAT(first->tables, ElementsAre(&kept));

    // The test owns this table, so the database may close it but not delete it. It can open again
    // without a database.
    ASSERT_TRUE(closeDataBase());
    EXPECT_FALSE(kept.isOpened());
    EXPECT_TRUE(kept.resumeOpen());
}

TEST_F(Database, SaysWhyATableOrDictionaryDidNotOpen)
{
    // No record manager is set yet, so a session with a dictionary fails while one without
    // succeeds.
    EXPECT_FALSE(openDBSession("DICT"));
    ASSERT_TRUE(openDBSession());
    const std::pair<OpenFlags, TableStatus> cases[] = {{OpenFlags::Dbase, TableStatus::FileNotFound},
                                                       {OpenFlags::Memory, TableStatus::NoDatabase},
                                                       {OpenFlags::Usual, TableStatus::NoDatabase}};
    for (const auto& [flags, status] : cases) {
        EXPECT_EQ(openTable("T", flags, "missing.dbf", folder.path()), nullptr);
        EXPECT_EQ(DBStatus(), status);
    }
    closeDataBase();

    setRecordManager(&manager);
    manager.answer = TableStatus::FileNotFound;
    EXPECT_FALSE(openDBSession("DICT"));
    EXPECT_EQ(DBStatus(), TableStatus::FileNotFound);
    // This reset is needed, since opening a dictionary does not use up the answer.
    manager.answer = TableStatus::Ok;
    EXPECT_TRUE(openDBSession("DICT"));
}

TEST_F(Database, LoadsAMemoryTableWhollyOrNotAtAll)
{
    openWithDictionary();
    DTable* table = openTable("NUMBERS", OpenFlags::Memory | OpenFlags::LoadFromFile);
    ASSERT_TRUE(table);
    EXPECT_THAT(idsOf(*table), ElementsAre(1, 2, 3));

    // Among 11 rows a TYPE repeats, which the dictionary's unique key refuses. The partly loaded
    // table is dropped and only the first remains.
    manager.rowCount = 11;
    EXPECT_EQ(openTable("NUMBERS", OpenFlags::Memory | OpenFlags::LoadFromFile), nullptr);
    EXPECT_EQ(DBStatus(), TableStatus::DuplicateKey);
    EXPECT_THAT(DataBaseAgent::getTables(), ElementsAre(table));
}

TEST_F(Database, TablesTakeFurtherFieldsFromTheDictionary)
{
    openWithDictionary();
    MemoryTable writer("NUMBERS", OpenFlags::ReadWrite);
    // With AddToTail the value of NOTE is stored in the record itself, so a second table over the
    // same records can find it.
    writer.setState(TableState::AddToTail, true);
    writer.field("NOTE") = 77;
    addRow(writer, 1);

    MemoryTable reader("NUMBERS", OpenFlags::ReadWrite, writer.getRecords());
    ASSERT_TRUE(reader.getFirst());
    // The reader does not know NOTE until TailItems adds a field for the one item in the tail.
    ASSERT_EQ(reader.fields(FieldMask::TailItems).size(), 1u);
    EXPECT_EQ(reader.field("NOTE").asInt(), 77);

    Numbers tailless;
    EXPECT_FALSE(tailless.addField("NOTE").isLinked());
    EXPECT_EQ(tailless.status(), TableStatus::NoTail);
    EXPECT_EQ(getSystemField(2)->getName(), "TYPE");
    EXPECT_FALSE(existField("NONE"));
}

TEST_F(Database, OnlyTheOutermostTransactionCounts)
{
    openWithDictionary();
    // The level goes 1, 2, 1, 2, and only the step from 0 to 1 reaches the manager.
    EXPECT_TRUE(beginTransaction() && beginTransaction() && endTransaction() && beginTransaction());
    EXPECT_EQ(manager.calls, "b");
    // Levels::All ends both levels with a single call. At level 0, ending and aborting succeed
    // without calling the manager.
    EXPECT_TRUE(endTransaction(Levels::All) && endTransaction() && abortTransaction());
    EXPECT_EQ(manager.calls, "be");

    manager.answer = TableStatus::IoError;
    EXPECT_FALSE(beginTransaction());
    EXPECT_EQ(transactionLevel(), 0);
}

TEST_F(Database, TerminatesATransactionByItsOutcome)
{
    openWithDictionary();
    beginTransaction();
    selectDBSession(nullptr);
    // Neither the failed selection nor the recorded conflict prevents the commit: the status
    // passed in decides, and the recorded error is cleared.
    setTransactionError(TableStatus::Conflict);
    EXPECT_EQ(terminateTransaction(TableStatus::Ok), TransactionResult::Committed);
    EXPECT_EQ(transactionError(), TableStatus::Ok);

    beginTransaction();
    // The scripted error hits the end of the transaction, which is then aborted. This adds "bea"
    // to the "be" of the first one.
    manager.answer = TableStatus::IoError;
    EXPECT_EQ(terminateTransaction(TableStatus::Ok), TransactionResult::Failed);
    EXPECT_EQ(DBStatus(), TableStatus::IoError);
    EXPECT_EQ(manager.calls, "bebea");

    // A lock conflict asks for another try 39 times; the fortieth run is the last.
    int runs = 1;
    while (beginTransaction() && terminateTransaction(TableStatus::RecordLocked) == TransactionResult::Retry)
        ++runs;
    EXPECT_EQ(runs, 40);
    // A duplicate key is no lock conflict, so trying again is not offered.
    EXPECT_EQ(terminateTransaction(TableStatus::DuplicateKey), TransactionResult::Failed);
}

}  // namespace
}  // namespace core
