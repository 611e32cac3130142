#include "account/auxiliary_bases.h"
#include "account/user.h"
#include "kernel/data/tables/memory/memory_table.h"
#include "platform/os/format_text.h"
#include "platform/os/process.h"
#include "tests/support/full_disk.h"
#include "tests/support/second_process.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace account {
namespace {

using testing::Each;
using testing::ElementsAre;
using testing::IsEmpty;
using testing::SizeIs;
using testing::StartsWith;

constexpr Column kOldestColumns[] = {
    {"ID", 5},      {"ID_RECEIVE", 8}, {"SENDNUMBER", 10}, {"TYPE", 5},  {"STAT", 5},     {"CODE", 10},
    {"LENSRS", 10}, {"SOURCE", 12},    {"LENDST", 10},     {"DEST", 12}, {"COMMENT", 80},
};
constexpr std::string_view kCodeWithZero{"ab\0cdefghi", 10};

class Queue : public testing::Test, protected test::UserFolder {
protected:
    static bool append(std::string_view name, QueueBase base = QueueBase::Outgoing)
    {
        return appendTask(name, kPaymentType, "", base);
    }

    static void appendAll(std::initializer_list<std::string_view> names)
    {
        for (const std::string_view name : names)
            ASSERT_TRUE(append(name));
    }

    /// Three rows, of which the middle one is deleted, and the base marked for packing.
    static void prepareForPacking()
    {
        appendAll({"a", "b", "c"});
        queue().field("CODE").setData(kCodeWithZero);
        ASSERT_TRUE(queue().updateRecord() && queue().findSource("b") && deleteTask(QueueBase::Outgoing));
        packQuery(QueueBase::Outgoing);
    }

    /// Makes the base walk only these rows.
    static void showOnly(std::initializer_list<std::string_view> names)
    {
        auto extra = std::make_unique<core::MemoryTable>();
        extra->newField(extra->makeDef(kPositionField, core::FT_LONG));
        ASSERT_TRUE(extra->createStruct("ORDER"));
        for (const std::string_view name : names) {
            ASSERT_TRUE(queue().findSource(name));
            extra->field(kPositionField) = queue().getPos();
            ASSERT_TRUE(extra->insertRecord());
        }
        setExtTable(queue(), std::move(extra));
    }

    static void writeOldestQueue()
    {
        ExtDBFTable old("old", kOldestColumns, "quar_out.dbf", getUserPath());
        for (const int status : {0, 1, 5}) {
            old.field("ID") = status + 1;
            old.field("STAT") = status;
            old.field("CODE").setData(kCodeWithZero);
            ASSERT_TRUE(old.insertRecord());
        }
    }

    static constexpr std::size_t kHeaderSize = 514;
    static constexpr std::size_t kRowSize = 300;
    const std::string outgoingFile = kUser + "quar1out.dbf";
};

TEST_F(Queue, FirstOpeningMakesTheFileAndItsEmptyAncestors)
{
    ASSERT_NE(openBase(QueueBase::Outgoing), nullptr);
    for (const char* name : {"quar=out.dbf", "quar-out.dbf", "quar_out.dbf"})
        EXPECT_TRUE(folder.exists(kUser + name)) << name;
    EXPECT_EQ(folder.read(outgoingFile).substr(8, 4), "\x02\x02\x2C\x01") << "header of 514, rows of 300";

    EXPECT_EQ(openBase(QueueBase{8}), nullptr);
    EXPECT_EQ(openBase(QueueBase::None), nullptr);
}

TEST_F(Queue, AnotherToolReadsTheFile)
{
    constexpr char kReader[] = R"(
import dbfread, sys
for row in dbfread.DBF(sys.argv[1], raw=True):
    text = lambda name: row[name].decode('cp866').strip()
    line = [text(name) for name in ('ID', 'TYPE', 'STAT', 'LENSRS', 'SOURCE', 'COMMENT')] + [str(len(row['CODE']))]
    sys.stdout.buffer.write('|'.join(line).encode())
)";
    queueDocument(kPaymentType, "12345", "Аренда"_dos);
    const auto read = platform::runProcess({"/usr/bin/python3", {"-c", kReader, folder.path(outgoingFile)}});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->output, "1|16|12|5|c00001.req|Аренда|10");
}

TEST_F(Queue, ConvertsTheOldestLayout)
{
    writeOldestQueue();
    EXPECT_THAT(columnOf("ID"), ElementsAre("1", "2", "6"));
    EXPECT_THAT(columnOf("READ"), Each("0"));
    EXPECT_THAT(columnOf("DATE"), Each(""));
    const test::Texts guids = columnOf("GUID");
    ASSERT_THAT(guids, ElementsAre(StartsWith("{"), StartsWith("{"), ""));
    EXPECT_NE(guids[0], guids[1]);
    ASSERT_TRUE(queue().getFirst());
    EXPECT_EQ(queue().field("CODE").getData(), kCodeWithZero);
}

TEST_F(Queue, FailedConversionIsTriedAgain)
{
    writeOldestQueue();
    {
        const test::FullDisk full(kHeaderSize + kRowSize);
        EXPECT_EQ(openBase(QueueBase::Outgoing), nullptr);
    }
    EXPECT_FALSE(folder.exists(outgoingFile));
    EXPECT_THAT(columnOf("ID"), SizeIs(3));

    folder.write(kUser + "quar=in.dbf", "not a table");
    EXPECT_EQ(openBase(QueueBase::Incoming), nullptr);
    EXPECT_FALSE(folder.exists(kUser + "quar1in.dbf"));
}

TEST_F(Queue, SavingAgainStartsTheSameRowAfresh)
{
    const std::string name = queueDocument(kPaymentType, "12345", "first");
    const QueueRow row = queue().row();
    CodeWords stamp{};
    EXPECT_EQ(getCodeLine(queue(), stamp), CodeState::Valid);
    EXPECT_THAT(stamp, ElementsAre(kUserNumber, 0, 0, 0, kUserNumber));
    EXPECT_EQ(row.sourceLength(), 5);

    row.setStatus(QueueStatus::Ready);
    row.setDest("signed.req");
    ASSERT_TRUE(queue().updateRecord());
    setUserRights(0x1FF, Right::Edit);
    ASSERT_TRUE(appendTask(getSendPath() + name, kPaymentType, "second", QueueBase::Outgoing));

    EXPECT_THAT(columnOf("ID"), ElementsAre("1"));
    EXPECT_THAT(columnOf("STAT"), ElementsAre("12"));
    EXPECT_THAT(columnOf("DEST"), ElementsAre(""));
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("second"));
    EXPECT_EQ(getCodeLine(queue(), stamp), CodeState::Valid);
    EXPECT_THAT(stamp, ElementsAre(kUserNumber, 0x1FF, 0, 0, kUserNumber)) << "the bytes 01 and FF add up to 0";
}

TEST_F(Queue, StampBelongsToTheFileName)
{
    ASSERT_TRUE(append("c00001.req"));
    const QueueRow row = queue().row();
    CodeWords stamp{};
    row.renameSource("c00002.req");
    EXPECT_EQ(getCodeLine(queue(), stamp), CodeState::Valid);
    for (const char* other : {"c00003.req", "c00002.rex", ""}) {
        row.setSource(other);
        EXPECT_EQ(getCodeLine(queue(), stamp), CodeState::Damaged) << other;
    }
    row.clear();
    EXPECT_EQ(getCodeLine(queue(), stamp), CodeState::Blank);
}

TEST_F(Queue, NewRowInheritsNothingAndNamesARealFile)
{
    ASSERT_TRUE(append("a"));
    queue().row().setGuid("{A}");
    makeReadFlag(queue(), "1");
    ASSERT_TRUE(queue().updateRecord() && append("b"));
    EXPECT_THAT(columnOf("GUID"), ElementsAre("{A}", ""));
    EXPECT_THAT(columnOf("READ"), ElementsAre("1", ""));

    EXPECT_FALSE(append("thirteen1.req"));
    EXPECT_FALSE(append("folder\\"));
    EXPECT_THAT(columnOf("ID"), SizeIs(2));
}

TEST_F(Queue, FindsTheRowOfAFileWhateverHappenedToTheBase)
{
    appendAll({"a", "b", "c"});
    queue().row().renameSource("renamed");
    ASSERT_TRUE(queue().updateRecord() && queue().findSource("a") && queue().deleteRecord());
    QueryTable other(QueueBase::Outgoing);
    other.row().clear();
    other.row().setSource("foreign");
    ASSERT_TRUE(other.insertRecord());
    showOnly({"b"});

    appendAll({"RENAMED", "foreign", "a", "c"});
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre("b", "renamed", "foreign", "a", "c"));
}

TEST_F(Queue, TwoWorkstationsMakeOneRowPerFile)
{
    constexpr int kFiles = 40;
    share();
    const auto appendMany = [] {
        for (int number = 0; number < kFiles; ++number) {
            while (!append(formatText("c%05d.req", number)))
                ASSERT_EQ(queue().status(), core::TableStatus::RecordLocked);
        }
    };
    test::SecondProcess other([&](test::Peer& test) {
        logIn();
        test.signal();
        appendMany();
        return true;
    });
    other.await();
    appendMany();
    EXPECT_TRUE(other.finish());
    EXPECT_THAT(columnOf("SOURCE"), SizeIs(kFiles));
}

TEST_F(Queue, OneCounterNumbersAllBasesUntilTheUserLeaves)
{
    appendAll({"a", "b"});
    ASSERT_TRUE(append("c", QueueBase::Auxiliary) && openRiBase());
    EXPECT_THAT(columnOf("ID", QueueBase::Auxiliary), ElementsAre("3"));

    closeAllBase();
    EXPECT_EQ(getRIBase(), nullptr);
    writeText("DATA/USERS/NEXT/zbr.ini", "");
    writeText("DATA/USERS/NEXT/qtype.dat", "[QTYPE]\n");
    ASSERT_EQ(initUser("next"), UserResult::Ok);
    ASSERT_TRUE(append("d", QueueBase::Auxiliary));
    EXPECT_THAT(columnOf("ID", QueueBase::Auxiliary), ElementsAre("1"));
}

TEST_F(Queue, FollowsAnExtraTable)
{
    appendAll({"a", "b", "c"});
    showOnly({"c", "a"});
    QueryTable& table = queue();
    EXPECT_EQ(table.getRecNum(), 2);
    ASSERT_TRUE(table.getFirst());
    EXPECT_EQ(table.row().source(), "c");

    ASSERT_TRUE(table.deleteRecord() && table.getNext());
    EXPECT_EQ(table.row().source(), "a");
    EXPECT_FALSE(table.getNext());
    EXPECT_EQ(table.getRecNum(), 1);
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre("a", "b"));

    closeBase(QueueBase::Outgoing);
    EXPECT_EQ(queue().extTable(), nullptr);
    EXPECT_FALSE(deleteTask(QueueBase::Outgoing)) << "no row is current";
}

TEST_F(Queue, KeepsInStepWithItsExtraTable)
{
    appendAll({"a", "gone", "c", "hidden", "last"});
    showOnly({"a", "gone", "c", "last"});
    QueryTable& table = queue();
    ASSERT_TRUE(table.getLast());
    const core::Position last = table.getPos();
    QueryTable other(QueueBase::Outgoing);
    for (const std::string_view name : {"gone", "last"})
        ASSERT_TRUE(other.findSource(name) && other.deleteRecord());

    ASSERT_TRUE(table.getFirst() && table.getNext());
    const core::Position current = table.getPos();
    EXPECT_FALSE(table.getNext());
    EXPECT_EQ(table.getPos(), current);
    EXPECT_FALSE(table.goToPos(last));
    EXPECT_EQ(table.getPos(), current);
    EXPECT_EQ(table.row().source(), "c");

    ASSERT_TRUE(table.findSource("hidden") && table.deleteRecord());
    EXPECT_TRUE(table.goToPos(current)) << "a row that is not listed takes no listed one with it";
}

TEST_F(Queue, ARowThatCouldNotBeAddedReplacesNoOther)
{
    ASSERT_TRUE(append("a"));
    const bool appended = (test::FullDisk(kHeaderSize + kRowSize + 10), append("b"));
    EXPECT_FALSE(appended);
    EXPECT_EQ(queue().status(), core::TableStatus::IoError);
    EXPECT_FALSE(queue().updateRecord());
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre("a"));
}

TEST_F(Queue, ArchivesLiveInTheirOwnFolders)
{
    std::filesystem::create_directory(folder.path("2025"));
    const auto archive = openArch(QueueBase::OutgoingArchive, folder.path("2025"));
    ASSERT_TRUE(archive && archive->insertRecord());
    EXPECT_TRUE(folder.exists("2025/arch1out.dbf"));

    ASSERT_TRUE(reopenArch(*archive, "", QueueBase::OutgoingArchive));
    EXPECT_EQ(archive->getRecNum(), 0);
    EXPECT_EQ(openArch(QueueBase::Outgoing, "").get(), &queue());
    EXPECT_EQ(openArch(QueueBase::OutgoingArchive, folder.path("missing")), nullptr);
}

TEST_F(Queue, PackingDropsDeletedRowsAndIgnoresAStaleDraft)
{
    prepareForPacking();
    folder.write(kUser + "$$base$$.tmp", folder.read(outgoingFile));
    closeUser();
    closeAllBase();

    EXPECT_EQ(queue().getRecNum(), 2);
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre("a", "c"));
    ASSERT_TRUE(queue().getLast());
    EXPECT_EQ(queue().field("CODE").getData(), kCodeWithZero);
    EXPECT_FALSE(folder.exists(kUser + "$$base$$.tmp"));
}

TEST_F(Queue, PackingCanBeSwitchedOff)
{
    setSetting("Interface", "autoPack", "0");
    logIn();
    prepareForPacking();
    closeAllBase();
    EXPECT_EQ(queue().getRecNum(), 3);
}

TEST_F(Queue, PackingLeavesABaseThatAnotherProcessHasOpen)
{
    test::SecondProcess other([&](test::Peer& test) {
        test.await();
        queue();
        test.signal();
        test.await();
        return append("late");
    });
    prepareForPacking();
    other.signal();
    other.await();
    closeAllBase();
    EXPECT_TRUE(other.finish());
    EXPECT_THAT(columnOf("SOURCE"), ElementsAre("a", "c", "late"));
}

TEST_F(Queue, InterruptedPackingLosesNothing)
{
    prepareForPacking();
    const std::string before = folder.read(outgoingFile);
    {
        const test::FullDisk full(kHeaderSize + kRowSize + 10);
        closeAllBase();
    }
    EXPECT_EQ(folder.read(outgoingFile), before);

    test::SecondProcess killed([](test::Peer&) {
        test::dieOnWriteBeyond(kHeaderSize + kRowSize + 10);
        packQuery(QueueBase::Outgoing);
        closeAllBase();
        return true;
    });
    EXPECT_FALSE(killed.finish());
    EXPECT_EQ(folder.read(outgoingFile), before);
}

TEST_F(Queue, KeepsOneReceiptPerReceivedDocument)
{
    const struct {
        std::string_view guid, bankId, before, flag;
    } changes[] = {
        {"0123ABCD tail", "ID1", "1", "2"}, {"0123ABCD", "ID1", "1", "3"}, {"", "ID2", "1", "2"}, {"", "ID3", "1", "2"},
        {"{OWN}", "ID4", "1", "2"},         {"UNREAD", "ID5", "0", "2"},
    };
    const QueueRow row = queue(QueueBase::Incoming).row();
    for (const auto& [guid, bankId, before, flag] : changes) {
        row.setGuid(guid);
        row.setBankId(bankId);
        row.setReadFlag(before);
        EXPECT_TRUE(makeReadFlag(row.table(), flag));
        EXPECT_EQ(row.readFlag(), flag);
    }

    test::Texts receipts;
    const QueueRow receipt(*openRiBase());
    for (bool found = receipt.table().getFirst(); found; found = receipt.table().getNext())
        receipts.push_back(receipt.bankId() + ',' + receipt.guid() + ',' + receipt.text("STAT") + receipt.text("SEND"));
    EXPECT_THAT(receipts, ElementsAre("ID1,0123ABCD,30", "ID2,,20", "ID3,,20"));
}

TEST_F(Queue, ListsGetTheirDefaultRowOnce)
{
    ArchBase* archives = openArchBase();
    ASSERT_TRUE(archives && archives->getFirst());
    EXPECT_EQ(archives->field("NAME").asString(), "Рабочий архив"_dos);
    EXPECT_EQ(archives->field("PATH").asString(), kNoPath);
    ASSERT_TRUE(archives->deleteRecord());
    closeAllBase();
    EXPECT_FALSE(openArchBase()->getFirst());

    EXPECT_EQ(openFilterBase("mine.flt")->field("FILTER").asString(), kNoPath);
    EXPECT_EQ(openFilterBase("mine.flt")->getRecNum(), 1);
    EXPECT_TRUE(createPostBase()->isOpened());
}

TEST_F(Queue, MemoryBaseHoldsAWholeRow)
{
    const auto table = createMBase();
    ASSERT_NE(table, nullptr);
    const QueueRow row(*table);
    row.clear();
    row.setSource("c00001.req");
    row.setStatus(QueueStatus::NeedsAnySignature);
    row.setComment(std::string(80, 'x'));
    makeCodeLine(*table, Stage::Signed);
    ASSERT_TRUE(table->insertRecord());
    row.clear();

    ASSERT_TRUE(table->getFirst());
    EXPECT_EQ(row.source(), "c00001.req");
    EXPECT_TRUE(TrueString(row.status(), StatusTest::Unsigned));
    EXPECT_THAT(row.dest(), IsEmpty());
    CodeWords stamp{};
    EXPECT_EQ(getCodeLine(*table, stamp), CodeState::Valid);
}

}  // namespace
}  // namespace account
