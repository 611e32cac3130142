/*
 * Follows outgoing documents through preparation, signing, sending and archiving, and checks what
 * each screen lists and each command does to the queue. The tests put rows into the queue, select
 * an entry, send a command and then compare either the visible list, through shown(), or the whole
 * table, through columnOf(). Questions and errors are collected in boxes, while prompts are
 * answered by a ModalScript that must exist before the command is sent. Several tests change the
 * table behind the list's back, to check that the list copes with it.
 */
#include "account/auxiliary_bases.h"
#include "account/user.h"
#include "account/user_lock.h"
#include "modules/queuedesk/screens/screens.h"
#include "modules/queuedesk/tests/screens_fixture.h"
#include "tests/support/second_process.h"

namespace queuedesk {
namespace {

using account::QueueStatus;
using account::Right;
using Outgoing = Screens;

TEST_F(Outgoing, OrderTravelsFromPreparationToTheArchiveAndBack)
{
    const std::string name = queueDocument(kPaymentType, "[PAYMENT]\nSUM = 100\n", "order");
    select("WORK");
    test::ModalScript script;
    // The steps are used up in order, one for each prompt: two for the first signing and the third
    // for signing the copy near the end. A prompt on the empty list would take the third step too
    // early.
    script.then(signer("Директор")).then(signer("Бухгалтер")).then(signer("Директор"));

    send(Command::Sign);
    // One of two signatures gives status 4. The second brings status 0, and the document leaves
    // the preparation screen while its row stays in the queue.
    EXPECT_THAT(shown("STAT"), ElementsAre("4"));
    send(Command::Sign);
    EXPECT_THAT(columnOf("STAT"), ElementsAre("0"));
    EXPECT_THAT(shown(), IsEmpty());
    send(Command::Sign);  // no rows, so no prompt

    ASSERT_TRUE(queue().getFirst());
    EXPECT_THAT(bank.decode(folder.read(kSend + queue().row().dest())), testing::HasSubstr("SUM = 100"));
    // Stands in for the bank session: marks the document as sent and gives it the bank's
    // identifier.
    queue().row().setStatus(QueueStatus::Sent);
    queue().row().setBankId("00000001");
    ASSERT_TRUE(queue().updateRecord());

    select("SENDED");
    EXPECT_THAT(shown(), ElementsAre("order"));
    send(Command::MoveToArchive);
    EXPECT_THAT(columnOf("ID"), IsEmpty());

    select("ARCH_OUT");
    send(Command::CopyToPreparation);
    EXPECT_THAT(shown("ID_RECEIVE"), ElementsAre("00000001"));
    select("WORK");
    // The copy starts over: status 12, no encoded file and no bank identifier, while the archived
    // original keeps its identifier.
    EXPECT_THAT(shown("STAT"), ElementsAre("12"));
    EXPECT_THAT(shown("DEST"), ElementsAre(""));
    EXPECT_THAT(shown("ID_RECEIVE"), ElementsAre(""));

    send(Command::Sign);
    // Saving the edited text under the same source file updates the existing row instead of adding
    // one, and the signature just made is lost: the status is 12 again.
    ASSERT_TRUE(account::appendTask(account::getSendPath() + shown("SOURCE").at(0), kPaymentType, "edited",
                                    QueueBase::Outgoing));
    EXPECT_THAT(shown("STAT"), ElementsAre("12"));
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(Outgoing, EachStatusBelongsToOneScreen)
{
    // Statuses 0 and 100 are expected on neither of the two screens. The read receipt of type 9
    // has status 1 like the payment but is left out of SENDED, so the type counts too.
    for (const int status : {0, 1, 2, 31, 32, 99, 100})
        queueWithStatus(kPaymentType, status, {});
    queueWithStatus(9, 1, "read receipt");

    select("WORK");
    EXPECT_THAT(shown("STAT"), ElementsAre("2", "31"));
    select("SENDED");
    EXPECT_THAT(shown("STAT"), ElementsAre("1", "32", "99"));
}

TEST_F(Outgoing, SecondWorkstationIsToldThatSigningIsUnderWay)
{
    share();
    queueWithStatus(kPaymentType, 12, {});
    test::SecondProcess other([this](test::Peer& test) {
        logIn();
        const account::UserLock lock(account::LockSlot::Signing);
        test.signal();
        test.await();
        return static_cast<bool>(lock);
    });
    // Waits until the other process has taken the lock; signing earlier could win the race and
    // open a prompt nobody answers.
    ASSERT_TRUE(other.await());

    select("WORK");
    // No script is set up, so the lock has to be checked before the prompt is opened.
    send(Command::Sign);
    EXPECT_THAT(boxes.errors, ElementsAre("Извините, но в данный момент документы подписываются другим пользователем"));

    // Lets the other process end, which frees the lock, and confirms that it really held it. After
    // that the same command works.
    EXPECT_TRUE(other.finish());
    test::ModalScript script;
    script.then(signer("Директор"));
    send(Command::Sign);
    EXPECT_THAT(shown("STAT"), ElementsAre("4"));
}

TEST_F(Outgoing, SignatureDoesNotFallOnTheNeighbourOfARowThatLeft)
{
    queueWithStatus(kAnySignatureType, 2, "neighbour");
    queueWithStatus(kAnySignatureType, 2, "focused");
    select("WORK");
    // A table object of its own deletes the focused row, so the list on the screen does not learn
    // of it.
    account::QueryTable elsewhere(QueueBase::Outgoing);
    ASSERT_TRUE(elsewhere.getLast() && elsewhere.deleteRecord());

    const test::ModalScript noPrompt;
    send(Command::Sign);
    // One signature would be enough for this type and would take the neighbour off the screen, so
    // its presence shows that it was not signed.
    EXPECT_THAT(shown(), ElementsAre("neighbour"));
}

TEST_F(Outgoing, ListOutlivesTheClosingOfItsTable)
{
    queueWithStatus(kAnySignatureType, 2, "first");
    queueWithStatus(kAnySignatureType, 2, "focused");
    select("WORK");
    // The list has to find its table and its focused row again after this: "focused" gets signed
    // and leaves, and "first" stays.
    account::closeBase(QueueBase::Outgoing);

    test::ModalScript script;
    script.then(signer("Директор"));
    send(Command::Sign);
    EXPECT_THAT(shown(), ElementsAre("first"));
}

TEST_F(Outgoing, CommandsNeedTheirRights)
{
    // Each case holds rights that fall short of what the command needs. Deleting in WORK, for
    // example, fails with Delete alone or DeletePrepared alone, and the end of the test shows that
    // the two together are enough.
    const struct {
        const char* entry;
        Command command;
        Right held;
    } cases[] = {
        {"WORK", Command::Create, Right::View},
        {"WORK", Command::Sign, Right::Decode},
        {"WORK", Command::Export, Right::View},
        {"WORK", Command::Delete, Right::Delete | Right::DeleteOthers},
        {"WORK", Command::Delete, Right::DeletePrepared},
        {"SENDED", Command::Delete, Right::Delete | Right::DeletePrepared},
        {"SENDED", Command::Export, Right::View},
        {"CODE", Command::Delete, Right::Delete},
        {"CODE", Command::Decode, Right::Sign},
        {"CODE", Command::Process, Right::View},
        {"ARCH_OUT", Command::Delete, Right::Delete},
    };
    queueWithStatus(kPaymentType, 12, {});
    queueWithStatus(kPaymentType, 1, {});
    receiveAnswer("a.ans", "sealed");
    for (const auto& [entry, command, held] : cases) {
        setRights(held);
        boxes.clear();
        select(entry);
        send(command, "16");
        EXPECT_THAT(boxes.errors, ElementsAre("Действие запрещено")) << entry << static_cast<int>(command);
        // The refusal has to come before the user is asked to confirm anything.
        EXPECT_THAT(boxes.questions, IsEmpty());
    }

    setRights(Right::Delete | Right::DeletePrepared);
    boxes.answers = {1};
    select("WORK");
    send(Command::Delete);
    EXPECT_THAT(columnOf("STAT"), ElementsAre("1"));
}

TEST_F(Outgoing, TypeMenuGroupsTheRegistry)
{
    // The record with type 0 is not a document but the heading of menu group 7; the other two
    // records of that group become its items.
    addType({{"TYPE", "0"}, {"MENU", "7"}, {"NAME", "Прочее"_dos}});
    addType({{"TYPE", "20"}, {"MENU", "7"}, {"NAME", "A"}, {"DLL", "absent.dll"}});
    addType({{"TYPE", "22"}, {"MENU", "7"}, {"NAME", "B"}, {"Disabled", "1"}});
    select("WORK");
    send(Command::Create);
    // Nothing was chosen from the menu, so nothing is created and no error is shown.
    EXPECT_THAT(boxes.errors, IsEmpty());

    const contracts::MenuItem group = shell->lastMenu.back();
    EXPECT_EQ(group.caption, "Прочее"_win);
    ASSERT_EQ(group.items.size(), 2U);
    EXPECT_EQ(group.items[0].tag, 20);
    // The item is enabled even though its library is absent; the failure shows up only when a
    // document is created, whether the type comes from the menu or with the command. Hence the two
    // errors below.
    EXPECT_TRUE(group.items[0].enabled);
    EXPECT_FALSE(group.items[1].enabled);

    shell->menuChoice = 20;
    send(Command::Create);
    shell->menuChoice.reset();
    send(Command::Create, "20");
    EXPECT_THAT(boxes.errors, ElementsAre(testing::HasSubstr("absent"), testing::HasSubstr("absent")));
}

TEST_F(Outgoing, AcceptanceTurnsADocumentOutAndBack)
{
    addType({{"TYPE", "20"}, {"STAT", "2"}, {"PIF", "22"}});
    addType({{"TYPE", "22"}, {"STAT", "2"}, {"PFLG", "20"}});
    queueWithStatus(20, 2, "out");
    queueWithStatus(22, 2, "-> back");
    queueWithStatus(22, 2, "x");
    queueWithStatus(kPaymentType, 12, "other");
    select("WORK");
    markAll();
    send(Command::Accept);
    // Type 20 turns into 22 and gains "-> " before its comment, and type 22 turns back into 20 and
    // loses those three characters. "x" is shorter than that and ends up empty. The payment has no
    // counterpart type and is left alone, though it was marked too.
    EXPECT_THAT(columnOf("TYPE"), ElementsAre("22", "20", "20", "16"));
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("-> out", "back", "", "other"));
}

TEST_F(Outgoing, OtherModulesChangeOnlyADocumentInPreparation)
{
    queueWithStatus(kPaymentType, 1, "sent");
    // The only document has already been sent, so there is nothing to change and the call reports
    // false.
    EXPECT_FALSE(changePreparedDocument(20, "changed"));

    select("WORK");
    queueWithStatus(kPaymentType, 12, "prepared");
    EXPECT_TRUE(changePreparedDocument(20, "changed"));
    refreshPreparationScreen();
    EXPECT_THAT(shown("TYPE"), ElementsAre("20"));
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("sent", "changed"));
}

TEST_F(Outgoing, SentDocumentIsOnlyCopiedToAnyPreparationEntry)
{
    const auto filters = account::openFilterBase("mainflt.dbf");
    // Gives the WORK@1 entry a filter record behind it.
    filters->field("NUM") = 1;
    ASSERT_TRUE(filters->insertRecord());
    queueWithStatus(kPaymentType, 1, {});

    select("SENDED");
    dropOn("WORK@1");
    dropOn("WORK");
    dropOn("");
    // The two drops on preparation entries each add a copy with status 12 and keep the sent
    // original; the drop on no entry does nothing.
    EXPECT_THAT(columnOf("STAT"), ElementsAre("1", "12", "12"));

    dropOn("ARCH_OUT");
    // The drop on the archive is a move: the original leaves the queue and turns up in the archive
    // table with its status unchanged.
    EXPECT_THAT(columnOf("STAT"), ElementsAre("12", "12"));
    EXPECT_THAT(columnOf("STAT", QueueBase::OutgoingArchive), ElementsAre("1"));
}

}  // namespace
}  // namespace queuedesk
