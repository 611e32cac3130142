/*
 * Exercises the queues a transport works with: outgoing rows turned into lines and marked sent,
 * received lines turned into rows, and read receipts gathered into a document. The fixture holds
 * one journal and three tables that the queue objects under test share, and checks look at rows,
 * files and journal records afterwards. Each receive() or deliver() opens a received queue of its
 * own and so stands for a separate session, which matters for the tests on repeated answers. What
 * has to outlast a session is kept in files of the user folder.
 */
#include "account/auxiliary_bases.h"
#include "account/journal/journal.h"
#include "comm/linkdesk/queues/read_receipts.h"
#include "comm/linkdesk/queues/received_queue.h"
#include "comm/linkdesk/tests/ready_document.h"
#include "tests/support/full_disk.h"

#include <gmock/gmock.h>

#include <filesystem>

namespace linkdesk {
namespace {

using account::QueueBase;
using account::QueueStatus;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using enum contracts::QueueResult;
using enum LineForm;

// Sharing is switched on in a base class because bases are built before members: the fixture's
// tables are constructed after it.
struct SharedUser : test::UserFolder {
    SharedUser() { share(); }
};

class Queues : public testing::Test, protected SharedUser {
protected:
    void change(const std::function<void(const account::QueueRow&)>& edit)
    {
        edit(queue().row());
        ASSERT_TRUE(queue().updateRecord());
    }

    /// In a session of its own.
    contracts::QueueResult receive(std::string_view line, LineForm form = Authenticated)
    {
        // Nothing held in memory passes from one call to the next, and a queue that cannot be
        // opened counts as a refusal.
        ReceivedQueue received(incoming, auxiliary, journal);
        return received.open() ? received.append(line, form) : Refused;
    }

    /// The same with the file, which the transport writes once the session has begun.
    void deliver(const std::string& name, std::string_view bytes, bool toTheEnd = false)
    {
        ReceivedQueue received(incoming, auxiliary, journal);
        ASSERT_TRUE(received.open());
        // Written after open(), which looks at the files already there when it settles an
        // unfinished answer.
        folder.write(kReceive + name, bytes);
        EXPECT_EQ(received.append(name + "|G|5|17", Authenticated), Done);
        // Without complete() the session counts as broken off, and the answers it brought stay
        // remembered.
        if (toTheEnd)
            received.complete();
    }

    void consumeAnswer()
    {
        ASSERT_TRUE(incoming.getFirst());
        // File and row go together, as when an answer has been dealt with. A missing file or row
        // tells the next session different things.
        std::filesystem::remove(folder.path(kReceive + incoming.row().source()));
        ASSERT_TRUE(incoming.deleteRecord());
    }

    std::string rowOf(account::QueryTable& table)
    {
        std::string text;
        table.getLast();
        for (const char* name : {"ID", "TYPE", "STAT", "SOURCE", "LENSRS", "DEST", "LENDST", "ID_RECEIVE", "COMMENT"})
            text += table.row().text(name) + ",";
        return text + table.row().guid();
    }

    account::ProtTable journal;
    account::QueryTable ready{QueueBase::Outgoing};
    account::QueryTable incoming{QueueBase::Incoming};
    account::QueryTable auxiliary{QueueBase::Auxiliary};
    // Optional so that a test can end it early and see its row released; declared last, it also
    // goes before the tables it works on.
    std::optional<OutgoingQueue> outgoing{std::in_place, ready, journal};
};

TEST_F(Queues, WritesBothFormsOfTheOutgoingLine)
{
    EXPECT_EQ(outgoing->next(Plain), "");
    queueDocument(kPaymentType, "unsigned");
    queueReady(*this, std::string(80, 'c'));
    change([](auto row) { row.setSendNumber(-2), row.setDest("_C00002.REQ"); });

    // -2 is written as fffffffe, and the file name goes to lower case in a column of 13. The 80
    // letters of the comment are cut to 40 here and to 79 in the other form. The unsigned document
    // is passed over.
    EXPECT_EQ(outgoing->next(Plain), "fffffffe000016000005_c00002.req  " + std::string(40, 'c') + " ");
    EXPECT_EQ(outgoing->next(Authenticated), "{c00002.req}|16|000005|_c00002.req|" + std::string(79, 'c'));
}

TEST_F(Queues, MarksOnlyTheRowThatIsOutAndOnlyOnce)
{
    queueReady(*this, "first");
    queueReady(*this, "second");
    // No line has been taken yet, so no row is out to be marked.
    EXPECT_EQ(outgoing->markSent("00000001"), Refused);

    ASSERT_THAT(outgoing->next(Authenticated), HasSubstr("first"));
    EXPECT_TRUE(outgoing->setParent("c00002.req", "PARENT"));
    EXPECT_FALSE(outgoing->setParent("absent.req", "PARENT"));
    // An id needs exactly eight characters: seven and nine are refused and leave the row out, so
    // the right one still succeeds.
    EXPECT_EQ(outgoing->markSent("1234567"), Refused);
    EXPECT_EQ(outgoing->markSent("123456789"), Refused);
    EXPECT_EQ(outgoing->markSent("0000abcd"), Done);
    // The row is no longer out after its first marking; a second id must not replace 0000ABCD.
    EXPECT_EQ(outgoing->markSent("0000ffff"), Refused);

    EXPECT_THAT(columnOf("STAT"), ElementsAre("1", "0"));
    EXPECT_THAT(columnOf("ID_RECEIVE"), ElementsAre("0000ABCD", "PARENT"));
    ASSERT_EQ(journal.getRecNum(), 1);
    EXPECT_THAT(journal.record(),
                testing::FieldsAre(account::JournalKind::Sent, 16, "c00001.req", "0000ABCD", testing::_, testing::_));
}

TEST_F(Queues, ReportsWritesThatFail)
{
    queueReady(*this, "payment");
    ASSERT_NE(outgoing->next(Authenticated), "");
    ASSERT_EQ(receive("a|g1|1|17"), Done);

    ReceivedQueue received(incoming, auxiliary, journal);
    ASSERT_TRUE(received.open());
    std::optional<test::FullDisk> full(std::in_place);
    // Both results are collected while the disk is full and checked after it is released. The
    // journal keeps its single record, from the answer received earlier.
    const std::array results{outgoing->markSent("00000001"), received.append("b|g2|1|17", Authenticated)};
    full.reset();

    EXPECT_THAT(results, testing::Each(Refused));
    EXPECT_THAT(columnOf("STAT"), ElementsAre("0"));
    EXPECT_EQ(journal.getRecNum(), 1);
}

TEST_F(Queues, PassesOverRowsThatCannotBeSent)
{
    queueReady(*this, "never coded");
    change([](auto row) { row.setDest(""); });
    for (const int type : {9, 16})
        std::filesystem::remove(folder.path(kSend + "_" + queueReady(*this, "file lost", type)));

    EXPECT_EQ(outgoing->next(Plain), "");
    // The row of type 9 whose file is lost has been deleted, while both payments stay.
    EXPECT_THAT(columnOf("TYPE"), ElementsAre("16", "16"));
    // The plain form skips the payment without its file, but this form still hands it out. The row
    // with no coded name is skipped by both.
    EXPECT_THAT(outgoing->next(Authenticated), HasSubstr("_c00003.req"));
}

TEST_F(Queues, ComesBackToABusyRowAndHoldsTheOneThatIsOut)
{
    queueReady(*this, "busy");
    ASSERT_TRUE(queue().lockRecord());
    account::QueryTable other(QueueBase::Outgoing);
    other.getFirst();
    other.row().setComment("free");
    ASSERT_TRUE(other.insertRecord());

    // The first row is locked through another table, so the second is offered; once unlocked, the
    // first gets its turn even though the search had passed it.
    EXPECT_THAT(outgoing->next(Authenticated), HasSubstr("free"));
    EXPECT_EQ(outgoing->markSent("00000001"), Done);
    queue().unlockRecord();
    EXPECT_THAT(outgoing->next(Authenticated), HasSubstr("busy"));

    // The row that is out stays locked against other tables until the outgoing queue is destroyed.
    EXPECT_FALSE(queue().lockRecord());
    outgoing.reset();
    EXPECT_TRUE(queue().lockRecord());
}

TEST_F(Queues, ReadsBothFormsOfTheReceivedLine)
{
    // The eighth authenticated field becomes STAT, and a line that stops earlier leaves it empty.
    // A plain line starting with 1 also fills DEST and LENDST. A seven-digit length moves the name
    // along by one and keeps its first six digits: 1234567 gives 123456.
    const struct {
        LineForm form;
        std::string line, row;
    } cases[] = {
        {Authenticated, "a.ans|G1|120|17|paid|0000ABCD|*|1", "1,17,1,a.ans,120,,0,0000ABCD,paid,G1"},
        {Authenticated, "x|G2|5|17||ID|x|1", "1,17,1,x,5,,0,ID,,G2"},  // a DEST would pass for a verified file
        {Authenticated, "b.ans|G3|5|3|short|ID", "1,3,,b.ans,5,,0,ID,short,G3"},
        {Plain, "0       000017000120c.ans        0000abcdpaid", "1,17,0,c.ans,120,,0,0000ABCD,paid,"},
        {Plain, "1       000017000120d.ans        0000abce", "1,17,0,d.ans,120,d.ans,120,0000ABCE,,"},
        {Plain, "0       0000171234567e.ans        0000abcfbig", "1,17,0,e.ans,123456,,0,0000ABCF,big,"},
    };
    for (const auto& [form, line, row] : cases) {
        EXPECT_EQ(receive(line, form), Done) << line;
        EXPECT_EQ(rowOf(incoming), row);
        EXPECT_TRUE(incoming.row().isUnread());
    }
    // Type 801 goes to the auxiliary table, where the seventh field is kept in DEST. It makes the
    // seventh journal record after the six above.
    EXPECT_EQ(receive("f.zip|G4|5|801|c|ID|KEY|2"), Done);
    EXPECT_EQ(rowOf(auxiliary), "1,801,2,f.zip,5,KEY,0,ID,c,G4");
    EXPECT_EQ(journal.getRecNum(), 7);
}

TEST_F(Queues, RefusesLinesThatCannotBeTrusted)
{
    // The lines are empty, name a path, have a name of 13 characters, carry one separator too
    // many, or give a type out of range.
    for (const char* line : {"", "..\\x|G|1|17", "thirteen.char|G|1|17", "a|G|1|17|c|shift|ID|*|1", "a|G|1|100016"})
        EXPECT_EQ(receive(line), Refused) << line;
    for (const char* line : {"", "0       000017", "1       000017000120../zbr.ini   0000abcd"})
        EXPECT_EQ(receive(line, Plain), Refused) << line;
    EXPECT_EQ(incoming.getRecNum(), 0);
}

TEST_F(Queues, QueuesARepeatedAnswerOnce)
{
    for (const char* name : {"a.ans", "c00001.req"})
        folder.write(kReceive + name, "first");
    ASSERT_EQ(receive("a.ans|G|5|17|c|ID|*|1"), Done);
    // The same guid under the same name in other letters is accepted, but adds no row.
    EXPECT_EQ(receive("A.ANS|G|5|17|c|ID|*|1"), Done);

    account::QueryTable& archive = queue(QueueBase::IncomingArchive);
    ASSERT_TRUE(incoming.getFirst());
    archive.assignByName(incoming);
    ASSERT_TRUE(archive.insertRecord() && incoming.deleteRecord());
    EXPECT_EQ(receive("c00001.req|G|5|17|c|ID|*|1"), Done);

    EXPECT_THAT(columnOf("SOURCE", QueueBase::Incoming), IsEmpty());
    EXPECT_TRUE(folder.exists(kReceive + "a.ans"));
    // The repeat's own file is removed, while a.ans stays because the archived row still refers to
    // it.
    EXPECT_FALSE(folder.exists(kReceive + "c00001.req"));
    EXPECT_EQ(journal.getRecNum(), 1);
}

TEST_F(Queues, RemembersAnAnswerWithoutItsRowUntilTheBankHasHeardOfIt)
{
    deliver("a", "first");
    consumeAnswer();
    // This completed session did not bring "first" again, so it must not forget it: c, with the
    // same bytes, is still dropped. The session with c does bring it and completes, after which
    // the same answer is queued anew.
    deliver("b", "other", true);
    deliver("c", "first", true);
    EXPECT_THAT(columnOf("SOURCE", QueueBase::Incoming), ElementsAre("b"));
    EXPECT_FALSE(folder.exists(kReceive + "c"));

    deliver("a", "first");
    EXPECT_THAT(columnOf("SOURCE", QueueBase::Incoming), ElementsAre("b", "a"));
}

TEST_F(Queues, SettlesAnAnswerThatWasBeingQueuedWhenTheProgramDied)
{
    const auto dieWhileQueuing = [this](std::string_view bytes) {
        deliver("a", bytes);
        // Puts the log in the state of an interrupted write: the first entry is marked unsettled
        // and a torn one follows.
        folder.write(kUser + "answers.log", folder.read(kUser + "answers.log").replace(0, 1, "?") + "? torn");
    };

    dieWhileQueuing("never got its row");
    // Only the row is removed. The file left without a row shows that queuing never finished, so
    // the answer must be queued again.
    ASSERT_TRUE(incoming.getFirst() && incoming.deleteRecord());
    deliver("a", "never got its row", true);
    consumeAnswer();

    dieWhileQueuing("consumed at once");
    // Here the file is gone too, which means the answer had its row and was used; the repeat is
    // dropped.
    consumeAnswer();
    deliver("a", "consumed at once", true);
    EXPECT_FALSE(incoming.getFirst());

    dieWhileQueuing("consumed after another session");
    // Opening a session while the row still exists settles the entry, so the later repeat is
    // recognised.
    ASSERT_TRUE(ReceivedQueue(incoming, auxiliary, journal).open());
    consumeAnswer();
    deliver("a", "consumed after another session", true);
    EXPECT_FALSE(incoming.getFirst());
}

TEST_F(Queues, TellsRepeatsFromLookAlikesWithinASession)
{
    folder.write(kReceive + "a", "first");
    folder.write(kReceive + "b", "other");
    folder.write(kReceive + "c", "first");
    folder.write(kReceive + "d", "first");
    ReceivedQueue received(incoming, auxiliary, journal);
    ASSERT_TRUE(received.open());

    // The second a is a repeat; b differs in content and a with type 3 in type. A guid of *
    // identifies nothing, so both c lines get rows.
    for (const char* line : {"a|G|5|17", "a|G|5|17", "b|G|5|17", "a|G|5|3", "c|*|5|17", "c|*|5|17"})
        EXPECT_EQ(received.append(line, Authenticated), Done);
    // With no guid the bytes decide: the second a and d, which holds the same "first", are
    // dropped.
    for (const std::string name : {"a", "a", "b", "d"})
        EXPECT_EQ(received.append("0       000020000005" + name + "            00000001", Plain), Done);

    EXPECT_THAT(columnOf("SOURCE", QueueBase::Incoming), ElementsAre("a", "b", "a", "c", "c", "a", "b"));
}

class ReadReceipts : public Queues {
protected:
    ReadReceipts()
    {
        addType({{"TYPE", "9"}, {"STAT", "2"}});
        receive("a.ans|G1|5|17|c|0000ABCD|*|1");
        // Leaves one receipt waiting for the answer just received.
        account::makeReadFlag(incoming, "0");
    }

    static bool areWaiting() { return account::openRiBase()->getFirst(); }
};

TEST_F(ReadReceipts, GoAsOneSilentDocument)
{
    const auto code = [this](core::DTable& table) {
        const account::QueueRow row(table);
        EXPECT_THAT(readText(kSend + row.source()),
                    testing::ContainsRegex("SINFO.*DATE.*TIME.*TYPE *= *17.*ID_RECEIVE *= *0000ABCD.*GUID *= *G1"));
        folder.write(kSend + "coded", "x");
        row.setDest("coded");
        row.setStatus(QueueStatus::Ready);
        table.updateRecord();
    };
    queueReadReceipts(code);
    EXPECT_FALSE(areWaiting());
    // With nothing waiting, a second call must not make another document.
    queueReadReceipts(code);

    EXPECT_THAT(outgoing->next(Authenticated), testing::EndsWith("|9|000000|coded|ReadInfo&"));
    EXPECT_EQ(outgoing->markSent("00000001"), Done);
    // Once sent, the row is deleted instead of staying with a sent status as a payment does.
    EXPECT_THAT(columnOf("TYPE"), IsEmpty());
}

TEST_F(ReadReceipts, SurviveAFailedCoding)
{
    queueDocument(9, "left unsigned by a program that died");
    // The callback leaves the row unready, which counts as failure: the new document and the
    // earlier leftover are both removed, and the receipt waits for the next attempt.
    queueReadReceipts([](core::DTable&) {});

    EXPECT_TRUE(areWaiting());
    EXPECT_THAT(columnOf("TYPE"), IsEmpty());
    EXPECT_FALSE(folder.exists(kSend + "c00001.req") || folder.exists(kSend + "c00002.req"));
}

}  // namespace
}  // namespace linkdesk
