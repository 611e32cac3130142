/*
 * Checks the DBF table against real files, mostly through a two-field table whose header takes 98
 * bytes and whose rows take 16. Tests build a file through one object, often alter its bytes
 * directly, and then read it through another object or process. The bytes on disk thus serve as
 * the common state that all sides must agree on. Later tests turn on the share mode and use second
 * processes to check locking, appending and rereading.
 */
#include "kernel/data/io/share.h"
#include "kernel/data/tables/tests/sample_tables.h"
#include "platform/os/encoding.h"
#include "tests/support/full_disk.h"
#include "tests/support/second_process.h"

#include <random>
#include <set>

namespace core {
namespace {

using namespace std::string_literals;
using testing::ElementsAre;
using testing::IsEmpty;

class DbfTable : public testing::Test {
protected:
    [[nodiscard]] std::string bytes() const { return folder.read("rows.dbf"); }

    // Overwrites bytes in place, so the file keeps its size as long as the replacement ends within
    // it. A plain literal stops at its first zero byte, so zeros have to come in a std::string of
    // known length.
    void patch(std::size_t offset, std::string_view replacement) const
    {
        folder.write("rows.dbf", bytes().replace(offset, replacement.size(), replacement));
    }

    // The table is destroyed before the return, so a test can alter the file with no object of
    // this function still open on it.
    void fill(int count) const
    {
        Rows table(folder);
        addRows(table, count);
    }

    test::TempFolder folder;
};

// An empty table is 98 bytes: a 32-byte header, two 32-byte field descriptors, the 0x0D mark and
// one zero. The 0x1A end mark comes only with the first row.
TEST_F(DbfTable, WritesTheFormatByteForByte)
{
    Rows table(folder);
    EXPECT_TRUE(table.wasCreated());
    EXPECT_EQ(bytes().size(), 98u);
    ASSERT_TRUE(addRow(table, 42, 7));

    const OdbDate today;
    // Header length 0x62 is 98 and row length 0x10 is 16: a deletion flag, ten characters of ID
    // and five of TYPE. The fields therefore start at 1 and 0x0B within the row. Numbers stand
    // left-aligned and padded with spaces.
    const std::string expected =
        std::string{3, char(today.year() % 100), char(today.month()), char(today.day())} + "\1\0\0\0\x62\0\x10\0"s +
        std::string(20, '\0') + "ID\0\0\0\0\0\0\0\0\0C\1\0\0\0\x0A"s + std::string(15, '\0') +
        "TYPE\0\0\0\0\0\0\0C\x0B\0\0\0\5"s + std::string(15, '\0') + "\x0D\0"s + " 42        7    \x1A";
    EXPECT_EQ(bytes(), expected);
    EXPECT_EQ(table.getPos(), 98);
    EXPECT_FALSE(Rows(folder).wasCreated());
}

TEST_F(DbfTable, ReadsTheLayoutThatAnotherProgramWrote)
{
    // Written by Python's "dbf" package: no zero after 0x0D, a logical field, and a deleted first row.
    DBFTable table("__MFO__", OpenFlags::ReadOnly, "BANKS.DBF", test::sourcePath("kernel/data/tables/tests"), false);
    ASSERT_TRUE(table.close());
    ASSERT_TRUE(table.resumeOpen());
    ASSERT_TRUE(table.getFirst());
    std::vector<std::string> seen;
    for (const DField* field : table.fields())
        seen.push_back(std::to_string(field->sysID()) + field->getName() + "=" + field->asString());
    EXPECT_THAT(seen, ElementsAre(std::string("1NAME=Учебный банк"_dos), "2SUM=1234.50", "3DAY=31.12.2006", "4OK=T"));
    // The count includes the deleted row that getFirst passed over.
    EXPECT_EQ(table.getRecNum(), 2);
    EXPECT_EQ(table.getKeyCount(), 0);
}

TEST_F(DbfTable, AnotherProgramReadsWhatIsWritten)
{
    DBFTable table(false);
    table.newField(table.makeDef("COMMENT", FT_DBF_CHAR, 80));
    table.newField(table.makeDef("CODE", FT_DBF_CHAR, 4));
    table.newField(table.makeDef("SUM", FT_DBF_NUMERIC, 8));
    table.newField(table.makeDef("DAY", FT_DBF_DATE));
    ASSERT_TRUE(table.createStruct("QUEUE", OpenFlags::Usual, "queue.dbf", folder.path()));
    table.field("COMMENT") = "Аренда за май"_dos;
    // These bytes look like an end mark, a terminator and a deletion flag. Inside a field they are
    // plain data and must survive unchanged.
    table.field("CODE").setData("\x1A\0*\xFF"s);
    table.field("SUM") = 40000;
    table.field("DAY") = "31.12.2006";
    // Leaves one deleted row and one live row. The script's unpacking into [row] fails unless
    // exactly one live row is found.
    ASSERT_TRUE(table.insertRecord() && table.deleteRecord() && table.insertRecord());

    folder.write("check.py", R"(
import dbfread
table = dbfread.DBF('queue.dbf', encoding='cp866')
[row], [raw] = table, dbfread.DBF('queue.dbf', raw=True)
print(row['COMMENT'], row['SUM'], row['DAY'], raw['CODE'].hex(), len(table.deleted))
)");
    // "command -p" finds the system's own Python, which has the system's packages.
    ASSERT_EQ(std::system(("cd '" + folder.path() + "' && command -p python3 -X utf8 check.py > seen").c_str()), 0);
    EXPECT_EQ(folder.read("seen"), "Аренда за май 40000 2006-12-31 1a002aff 1\n");
}

TEST_F(DbfTable, FieldsEndAtTheMarkHoweverLongTheHeader)
{
    fill(2);
    // The filler goes between the 0x0D mark and the first row. Header length 0xA2 is 162, which is
    // 98 + 64, so rows are found by the stated length while the field list still ends at the mark.
    folder.write("rows.dbf", bytes().insert(98, 64, 'x'));
    patch(8, "\xA2");
    EXPECT_THAT(idsOf(Rows(folder)), ElementsAre(1, 2));
}

TEST_F(DbfTable, RefusesAFileOfAnotherOrNoLayout)
{
    fill(1);
    const std::string sound = bytes();
    const auto with = [&](std::size_t offset, std::string_view text) {
        return std::string(sound).replace(offset, text.size(), text);
    };
    // In order: an empty file, a header cut short, a row length of 17 where the fields add up to
    // 16, a header length of 5, and a mark after the first field, which leaves 11 bytes of fields
    // for a row of 16. The last two have sound lengths but another name or type for ID, whose type
    // byte is at 32 + 11 = 43.
    const struct {
        std::string file;
        TableStatus status;
    } cases[] = {
        {"", TableStatus::WrongRecordLength},
        {sound.substr(0, 60), TableStatus::WrongRecordLength},
        {with(10, "\x11"), TableStatus::WrongRecordLength},
        {with(8, "\x05"), TableStatus::WrongRecordLength},
        {with(64, "\x0D"), TableStatus::WrongRecordLength},
        {with(32, "NO"), TableStatus::StructureMismatch},
        {with(43, "N"), TableStatus::StructureMismatch},
    };
    for (const auto& [file, status] : cases) {
        folder.write("rows.dbf", file);
        Rows table(folder);
        EXPECT_EQ(table.status(), status);
        EXPECT_REFUSED(table, getFirst(), FileNotFound);
        // Refusing a file must not rewrite it, even when it is empty and could be taken for a new
        // one.
        EXPECT_EQ(bytes(), file);

        // Nothing of the refused file lingers.
        folder.write("other.dbf", sound);
        ASSERT_TRUE(table.open("other.dbf", folder.path()));
        EXPECT_THAT(idsOf(table), ElementsAre(1));
    }
    EXPECT_EQ(DBFTable("X", OpenFlags::Usual, "missing.dbf", folder.path(), false).status(), TableStatus::FileNotFound);
}

TEST_F(DbfTable, AMisspeltFieldNameNeverReachesTheFile)
{
    Rows table(folder);
    // Assigning to an unknown name is harmless: it only sets the status, and the table can still
    // be closed and opened again.
    table.field("LENSRC") = 5;
    EXPECT_EQ(table.status(), TableStatus::UnknownField);
    ASSERT_TRUE(table.close());
    EXPECT_TRUE(table.resumeOpen());

    ASSERT_TRUE(table.clone("copy.dbf", folder.path()));
    EXPECT_EQ(folder.read("copy.dbf"), bytes());
    EXPECT_REFUSED(table, clone("copy.dbf", folder.path("nowhere")), CannotCreate);
}

TEST_F(DbfTable, CreatingAnewDropsTheOldRowsOnceAndTemporaryFilesGo)
{
    fill(3);
    Rows table(folder, true, OpenFlags::CreateAnew);
    EXPECT_THAT(idsOf(table), IsEmpty());
    addRow(table, 9);
    table.close();
    // The flag to create anew applies to the first opening only. If resuming applied it again, row
    // 9 would be lost.
    ASSERT_TRUE(table.resumeOpen());
    EXPECT_THAT(idsOf(table), ElementsAre(9));

    // The file of a temporary table is removed on closing. A second close has nothing left to
    // close and returns false.
    table.setState(TableState::Temporary, true);
    EXPECT_TRUE(table.close());
    EXPECT_FALSE(folder.exists("rows.dbf"));
    EXPECT_FALSE(table.close());
}

TEST_F(DbfTable, DeletesWhileWalkingAndSkipsDeletedRows)
{
    Rows table(folder);
    addRows(table, 6);
    // A deletion leaves no current position, yet getNext goes on from where the row stood. Rows 1,
    // 2, 4 and 5 go, and 3 and 6 stay.
    for (bool found = table.getFirst(); found; found = table.getNext()) {
        if (idOf(table) % 3 != 0) {
            ASSERT_TRUE(table.deleteRecord());
            EXPECT_REFUSED(table, updateRecord(), NoCurrentRecord);
            EXPECT_EQ(table.getPos(), kNoPosition);
        }
    }
    EXPECT_THAT(idsOf(table), ElementsAre(3, 6));
    // Deleted rows are only flagged, so all six still count.
    EXPECT_EQ(table.getRecNum(), 6);
    ASSERT_TRUE(table.getLast() && table.getPrev());
    EXPECT_EQ(idOf(table), 3);
}

TEST_F(DbfTable, AFailedMoveKeepsThePositionSoThatNoRowIsDoubled)
{
    fill(3);
    // Flagging the first and third rows leaves row 2 as the only live one, with nothing to move to
    // on either side.
    patch(Rows::offsetOf(0), "*");
    patch(Rows::offsetOf(2), "*");
    Rows table(folder);
    ASSERT_TRUE(table.getFirst());

    EXPECT_REFUSED(table, getNext(), EndOfTable);
    EXPECT_REFUSED(table, getPrev(), EndOfTable);
    EXPECT_REFUSED(table, goToPos(Rows::offsetOf(2)), NoCurrentRecord);
    // These are a position inside a row, the one just behind the last row, one that falls into the
    // header, and none at all. A deleted row is different: its position is valid, so it gives
    // NoCurrentRecord.
    for (const Position outside : {Rows::offsetOf(1) + 1, Rows::offsetOf(3), Rows::offsetOf(-1), kNoPosition})
        EXPECT_REFUSED(table, goToPos(outside), BadPosition);

    EXPECT_EQ(table.getPos(), Rows::offsetOf(1));
    // The update must land on the row read before the failed moves. Had the position shifted, the
    // same values would be written over a neighbour and row 2 would appear twice.
    ASSERT_TRUE(table.updateRecord());
    EXPECT_THAT(idsOf(table), ElementsAre(2));
}

TEST_F(DbfTable, ARowDeletedElsewhereComesBackOnlyOnPurpose)
{
    fill(1);
    Rows table(folder);
    Rows other(folder);
    ASSERT_TRUE(table.getFirst() && other.getFirst() && other.deleteRecord());
    // The row is still in this object's buffer, but its flag in the file has changed. A change
    // therefore has to look at the file before it writes.
    EXPECT_REFUSED(table, updateRecord(), NoCurrentRecord);
    EXPECT_REFUSED(table, deleteRecord(), NoCurrentRecord);
    EXPECT_THAT(idsOf(other), IsEmpty());

    // Setting the position explicitly states the intent to write there, so the buffered row
    // replaces the deleted one and is live again.
    table.setPos(Rows::offsetOf(0));
    EXPECT_TRUE(table.updateRecord());
    EXPECT_THAT(idsOf(other), ElementsAre(1));
}

TEST_F(DbfTable, ReadOnlyTablesRefuseEveryChange)
{
    fill(1);
    const std::string before = bytes();
    Rows table(folder, false, OpenFlags::ReadOnly);
    ASSERT_TRUE(table.getFirst());
    EXPECT_REFUSED(table, insertRecord(), ReadOnly);
    EXPECT_REFUSED(table, updateRecord(), ReadOnly);
    EXPECT_REFUSED(table, deleteRecord(), ReadOnly);
    EXPECT_EQ(bytes(), before);
}

TEST_F(DbfTable, TwoObjectsOnOneFileKeepEachOthersRows)
{
    Rows first(folder);
    Rows second(folder);
    // Odd ids go through one object and even ids through the other. Each append has to find the
    // current end of the file, since a remembered end would overwrite the other object's row.
    for (int id = 1; id <= 4; ++id)
        ASSERT_TRUE(addRow(id % 2 ? first : second, id));
    EXPECT_THAT(idsOf(first), ElementsAre(1, 2, 3, 4));
    // The argument is a number of rows to pass over, so 2 leads to the third row.
    ASSERT_TRUE(second.getFirstFrom(2));
    EXPECT_EQ(idOf(second), 3);
}

TEST_F(DbfTable, UpdatesAreSeenAtOnceFarBeyondTheReadBuffer)
{
    Rows table(folder, false, OpenFlags::Usual, 255);
    Rows other(folder, false, OpenFlags::Usual, 255);
    std::vector<Position> positions;
    table.beginBatch();
    for (int id = 0; id < 1000; ++id) {
        ASSERT_TRUE(addRow(table, id));
        positions.push_back(table.getPos());
    }

    // A fixed seed gives the same sequence of rows on each run.
    std::mt19937 random(3);
    for (int round = 1; round <= 200; ++round) {
        const int id = 2 + static_cast<int>(random() % 998);
        // Ids run from 2 to 999, so both neighbours used here exist. The reader stops on the row
        // just before the one to be changed, where it may already have read ahead the old version.
        ASSERT_TRUE(other.goToPos(positions[id - 2]) && other.getNext());
        ASSERT_TRUE(table.goToPos(positions[id]));
        table.field("TYPE") = round;
        // The writer leaves the row and comes back, and the reader steps onto it. Both have to
        // show the new TYPE, not a buffered one.
        ASSERT_TRUE(table.updateRecord() && table.getPrev() && table.getNext() && other.getNext());
        for (Rows* reader : {&table, &other})
            EXPECT_EQ(std::pair(idOf(*reader), reader->field("TYPE").asInt()), std::pair(id, round));
    }
    EXPECT_TRUE(table.endBatch());

    int expected = 1000;
    for (bool found = other.getLast(); found; found = other.getPrev())
        ASSERT_EQ(idOf(other), --expected);
    EXPECT_EQ(expected, 0);
}

TEST_F(DbfTable, AFullDiskIsReportedAndLeavesTheFileAsItWas)
{
    Rows table(folder);
    for (int id = 1; id <= 2; ++id) {
        const std::string before = bytes();
        // With no room nothing fits, with 5 bytes part of the row does, and with 16 the whole row
        // does but not the end mark behind it. For the second row the write starts on the old end
        // mark, which has to be put back.
        for (const int room : {0, 5, 16}) {
            // The comma operator keeps the temporary alive until addRow has returned, so the limit
            // covers just this one call.
            const bool added = (test::FullDisk(Rows::offsetOf(id - 1) + room), addRow(table, id));
            EXPECT_FALSE(added);
            EXPECT_EQ(table.status(), TableStatus::IoError);
            EXPECT_EQ(bytes(), before);
        }
        ASSERT_TRUE(addRow(table, id));
    }

    const std::string before = bytes();
    table.field("ID") = 77777;
    // The limit falls three bytes into the second row, so a partly written update has to be
    // undone.
    const bool updated = (test::FullDisk(Rows::offsetOf(1) + 3), table.updateRecord());
    const bool deleted = (test::FullDisk(), table.deleteRecord());
    EXPECT_FALSE(updated || deleted);
    EXPECT_EQ(bytes(), before);
}

TEST_F(DbfTable, ARowTornByACrashIsIgnoredAndThenOverwritten)
{
    for (const bool sharing : {false, true}) {
        const test::TempFolder place;
        // The temporary table is destroyed at the end of this statement, before the second process
        // opens the file.
        addRows(*std::make_unique<Rows>(place), 2);
        test::SecondProcess writer([&](test::Peer&) {
            Rows table(place, sharing);
            // The process dies with at most nine bytes of the third row written. Those are no
            // whole row of 16, so readers see two rows and the next append starts at the same
            // offset.
            test::dieOnWriteBeyond(Rows::offsetOf(2) + 9);
            return addRow(table, 3);
        });
        ASSERT_FALSE(writer.finish());

        Rows table(place, sharing);
        EXPECT_THAT(idsOf(table), ElementsAre(1, 2));
        ASSERT_TRUE(addRow(table, 4));
        EXPECT_THAT(idsOf(table), ElementsAre(1, 2, 4));
    }
}

// Rows appended without a sync each, when a power cut kept the later ones and not the earlier: zeros stand there.
TEST_F(DbfTable, ARecordThatNeverReachedTheDiskIsNoRow)
{
    fill(4);
    // Blanks the second and third rows, flag byte included. A zero flag is neither the space of a
    // live row nor the star of a deleted one, so walks in both directions pass over it.
    patch(Rows::offsetOf(1), std::string(Rows::offsetOf(3) - Rows::offsetOf(1), '\0'));
    for (const bool sharing : {false, true}) {
        Rows table(folder, sharing);
        EXPECT_THAT(idsOf(table), ElementsAre(1, 4)) << sharing;
        ASSERT_TRUE(table.getLast() && table.getPrev()) << sharing;
        EXPECT_EQ(idOf(table), 1) << sharing;
    }
}

TEST_F(DbfTable, TheHeaderCountsWithoutSharingAndTheSizeWithIt)
{
    fill(3);
    // Lowers the row count in the header to 2 while the file holds 3 rows.
    patch(4, "\2");
    EXPECT_THAT(idsOf(Rows(folder, false)), ElementsAre(1, 2));
    EXPECT_THAT(idsOf(Rows(folder, true)), ElementsAre(1, 2, 3));
    // A count larger than the file can hold gives way to the number of rows that fit its size.
    patch(4, "\xFF\xFF\xFF\xFF");
    EXPECT_EQ(Rows(folder).getRecNum(), 3);
}

class SharedDbfTable : public DbfTable {
protected:
    // The share mode is a global setting, so the destructor switches it off again for the tests
    // that follow.
    SharedDbfTable() { setShareMode(true); }
    ~SharedDbfTable() override { setShareMode(false); }

    // Tries to take a one-byte lock through a handle of its own, so it also notices locks held by
    // other objects of this process. The handle is a temporary, and a lock it did get goes with
    // it.
    [[nodiscard]] bool isLocked(std::int64_t offset) const
    {
        return !platform::File::open(folder.path("rows.dbf"), {platform::Access::ReadWrite})->tryLock(offset, 1);
    }
};

TEST_F(SharedDbfTable, TwoProcessesCreateAndAppendAtOnce)
{
    const auto append = [this](int firstId) {
        Rows table(folder, true);
        table.beginBatch();
        // The id advances only after a successful append. A lock held by the other process means
        // another try, and any other failure ends the run.
        for (int id = firstId; id < firstId + 1000;) {
            if (addRow(table, id))
                ++id;
            else if (table.status() != TableStatus::RecordLocked)
                return false;
        }
        return table.endBatch();
    };
    test::SecondProcess other([&](test::Peer&) { return append(1000); });
    EXPECT_TRUE(append(0));
    ASSERT_TRUE(other.finish());

    // Opened without sharing, the table goes by the header's count, so that count must be right as
    // well. Lost or overwritten rows would leave fewer than 2000 different ids.
    const std::vector<int> ids = idsOf(Rows(folder, false));
    EXPECT_EQ(std::set(ids.begin(), ids.end()).size(), 2000u);
    // 0x07D0 is 2000, low byte first. The size is 98 + 2000 * 16 + 1 = 32099, with a single end
    // mark.
    EXPECT_EQ(bytes().substr(4, 4), "\xD0\x07\0\0"s);
    EXPECT_EQ(std::ssize(bytes()), Rows::offsetOf(2000) + 1);
}

TEST_F(SharedDbfTable, ARecordLockKeepsAnotherProcessOut)
{
    fill(6);
    test::SecondProcess holder([&](test::Peer& test) {
        Rows table(folder, true);
        const bool locked =
            table.getFirst() && table.lockRecord() && table.goToPos(Rows::offsetOf(4)) && table.lockRecord();
        // Closing another object on the same file must not release the locks of the first, as
        // happens with classic POSIX record locks.
        Rows(folder, true).close();
        test.signal();
        test.await();
        return locked;
    });
    ASSERT_TRUE(holder.await());
    // A row is locked at 1'000'000 plus its number counted from one, so offsetOf(4) gives
    // 1'000'005. Locking the fifth row released the first.
    EXPECT_TRUE(isLocked(1'000'005));
    EXPECT_FALSE(isLocked(1'000'001));

    Rows table(folder, true);
    ASSERT_TRUE(table.goToPos(Rows::offsetOf(4)));
    EXPECT_REFUSED(table, updateRecord(), RecordLocked);
    EXPECT_REFUSED(table, deleteRecord(), RecordLocked);
    ASSERT_TRUE(holder.finish());
    EXPECT_TRUE(table.updateRecord());
    EXPECT_FALSE(isLocked(1'000'005));
}

TEST_F(SharedDbfTable, TheWriteLockNestsAndEndsWithTheFile)
{
    Rows table(folder, true);
    Rows other(folder, true);
    EXPECT_REFUSED(table, lockRecord(), NoCurrentRecord);
    // Two locks and one unlock leave the file locked, so the other object is still refused until
    // the second unlock.
    ASSERT_TRUE(table.lockWrite() && table.lockWrite() && addRow(table, 1) && table.unlockWrite());
    EXPECT_REFUSED(other, insertRecord(), RecordLocked);
    table.unlockWrite();
    EXPECT_FALSE(isLocked(1'000'000));

    // Reopening drops the lock however deeply it was nested. It must also reset the depth, or the
    // next lockWrite would only count up and lock nothing.
    ASSERT_TRUE(table.lockWrite() && table.lockWrite() && table.reopen(OpenFlags::Usual));
    EXPECT_FALSE(isLocked(1'000'000));
    ASSERT_TRUE(table.lockWrite());
    EXPECT_TRUE(isLocked(1'000'000));
}

TEST_F(SharedDbfTable, APausedWalkSeesWhatAnotherProcessDidMeanwhile)
{
    fill(3);
    Rows table(folder, true);
    ASSERT_TRUE(table.getFirst());
    test::SecondProcess other([&](test::Peer&) {
        Rows same(folder, true);
        return same.goToPos(Rows::offsetOf(1)) && same.deleteRecord();
    });
    ASSERT_TRUE(other.finish());
    // After the pause the walk must not rely on rows it read ahead, or it would return the deleted
    // second row.
    sys_delay(200);
    ASSERT_TRUE(table.getNext());
    EXPECT_EQ(idOf(table), 3);
}

}  // namespace
}  // namespace core
