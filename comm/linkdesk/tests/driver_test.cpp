/*
 * Runs whole unattended sessions and checks what they leave behind: exit code, messages, queue
 * rows, journal kinds and locks. A test prepares files and settings, gives plan.run a function
 * that plays the transport, and calls runUnattended(). That function works through the block it
 * receives, taking outgoing lines, marking them sent, handing in answers and printing progress,
 * and its result decides how the session ends. Tests that involve a second workstation call
 * share() first and use a second process to hold or try the locks.
 */
#include "account/user.h"
#include "account/user_lock.h"
#include "comm/linkdesk/tests/ready_document.h"
#include "comm/linkdesk/tests/session_fixture.h"
#include "kernel/data/tables/memory/memory_table.h"
#include "tests/support/qt/windows.h"
#include "tests/support/second_process.h"

#include <QWidget>
#include <thread>

namespace {

using account::LockSlot;
using account::QueueBase;
using contracts::RunResult;
using contracts::SeansBlock;
using testing::ElementsAre;
using testing::HasSubstr;
using enum contracts::QueueResult;

class Driver : public test::SessionFixture {
protected:
    /// Whether another workstation finds every slot, and the first outgoing row, free.
    bool isAllUnlocked()
    {
        // The other process logs in by itself and tries the locks in turn; the chain stops at the
        // first it cannot get. An empty outgoing queue counts as free.
        return test::SecondProcess([this](test::Peer&) {
                   logIn();
                   return lockUserMode(LockSlot::Session) && lockUserMode(LockSlot::JournalUse) &&
                          lockUserMode(LockSlot::JournalFile) && queue(QueueBase::Incoming).lockWrite() &&
                          (!queue().getFirst() || queue().lockRecord());
               })
            .finish();
    }
};

TEST_F(Driver, SendsTheQueueAndFilesTheAnswers)
{
    queueReady(*this, "payment");
    plan.run = [](const SeansBlock& line) {
        // The fields are the row's guid, type 16, the coded length 5 in six digits, the coded file
        // and the comment.
        EXPECT_EQ(line.nextOutgoing(), "{c00001.req}|16|000005|_c00001.req|payment");
        EXPECT_EQ(line.markSent("00000001"), Done);
        EXPECT_EQ(line.nextOutgoing(), "");
        EXPECT_EQ(line.appendReceived("a.ans|G|5|17|paid|00000001|*|1"), Done);
        return RunResult::Completed;
    };

    EXPECT_EQ(runUnattended(), 0);

    EXPECT_EQ(plan.block.login, "demo");
    EXPECT_EQ(plan.block.keyName, kAccountant);  // the caller's, not the first of the list
    EXPECT_EQ(plan.block.keyPassword, kPassword);
    EXPECT_EQ(plan.block.coderFile, "b.dll");
    EXPECT_THAT(columnOf("STAT"), ElementsAre("1"));
    EXPECT_THAT(columnOf("SOURCE", QueueBase::Incoming), ElementsAre("a.ans"));
    // 2 is the document sent and 3 the answer received, in the order the transport reported them.
    EXPECT_EQ(journalKinds(), "04235");
    EXPECT_EQ(account::settingText("SetMod", "SEANS_ID"), "test");
    // A transport that keeps the block after its session has ended gets a refusal.
    EXPECT_EQ(plan.block.markSent("00000002"), Refused);
}

TEST_F(Driver, GivesAPlainChannelThePlainLinesWhateverTheListShows)
{
    setChannel("Param = 9600\n");
    queueReady(*this, "payment");
    // The queue is given an empty external table, and the line must still come from the row just
    // queued.
    account::setExtTable(queue(), std::make_unique<core::MemoryTable>());
    plan.run = [](const SeansBlock& line) {
        // Eight digits of send number, six of type and six of length run together without
        // separators.
        EXPECT_THAT(line.nextOutgoing(), testing::StartsWith("00000000000016000005_c00001.req"));
        return RunResult::Completed;
    };

    EXPECT_EQ(runUnattended(), 0);
    EXPECT_EQ(plan.block.parameter, "9600");
    EXPECT_EQ(plan.block.coderFile, "");
}

TEST_F(Driver, TellsOfABrokenExchangeAndLetsGoOfItsRow)
{
    share();
    queueReady(*this, "payment");
    // The second round needs the same row again, so it also shows that the first one released it.
    for (const RunResult result : {RunResult::Failed, RunResult::Abandoned}) {
        plan.run = [result](const SeansBlock& line) {
            line.print("\033[1mFirst server ... FAILED\r\n");
            line.print(contracts::kAttemptMarker);
            // Text before the marker is dropped, \033[2J wipes "Connecting ...", and the
            // indentation goes too, which leaves the last phrase alone.
            line.print("\r\n\033[1m  Connecting ...\033[0m\r\n\r\n  \033[2J  the second one refused");
            return line.nextOutgoing(), result;
        };
        EXPECT_EQ(runUnattended(), 10);
    }
    // The window closed by itself, so the reason is in the message: only what the latest attempt left on the screen.
    EXPECT_THAT(boxes.errors, ElementsAre("Сеанс связи не выполнен:\nthe second one refused",
                                          "Сеанс связи не выполнен:\nthe second one refused"));
    EXPECT_THAT(columnOf("STAT"), ElementsAre("0"));
    EXPECT_TRUE(isAllUnlocked());
}

TEST_F(Driver, SaysThatTheUserStoppedASessionWhoseWindowWasClosed)
{
    plan.run = [](const SeansBlock& line) {
        line.print("\r\n  Receiving b00001.ans  42%");
        // The transport is not interrupted: it learns of the closed window from state() and has to
        // return by itself. The message then names the user instead of the last printed line.
        while (line.state() == contracts::ChannelState::Working)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return RunResult::Failed;
    };
    test::ModalScript script;
    script.then([](QWidget& window) { window.close(); });
    EXPECT_EQ(runUnattended(), 10);
    EXPECT_THAT(boxes.errors, ElementsAre("Сеанс связи прерван пользователем"));
}

TEST_F(Driver, ExplainsWhyItCannotStartAndKeepsNoLock)
{
    share();
    const struct {
        std::function<void()> fault;
        int code;
        std::string message;
    } cases[] = {
        {[&] { setChannel("Auth = 1\n"); }, 4, "отсутсвует запись о виде шифрования сенса связи."},
        {[&] { setChannel("Auth = 1\nSEANS_CODE = шифр\n"); }, 6, "В настройках не найдена запись шифр"},
        {[&] { writeText(kUser + "scplug.ini", ""); }, 5, "Ошибка чтения данных из scplug.ini"},
        {[&] { setChannel("", "absent.dll"); }, 10, "absent"},
        {[&] { writeText(kUser + "uncr1on.dbf", "damaged"); }, 10, "очереди вспомогательных документов"},
        {[&] { writeText(kUser + "mod_plug.ini", ""); }, 10, "Section NULL !"},
        {[&] { writeText(kUser + "protocol.dat", "damaged"); }, 3, "открытия протокола"},
    };
    // Nothing in the loop undoes a fault, so the order of the cases matters: the damaged
    // protocol.dat must be reported while mod_plug.ini is still empty.
    for (const auto& [fault, code, message] : cases) {
        fault();
        EXPECT_EQ(runUnattended(), code);
        // Emptying the list lets each case see its own message only.
        EXPECT_THAT(std::exchange(boxes.errors, {}), ElementsAre(HasSubstr(message)));
        EXPECT_TRUE(isAllUnlocked()) << message;
    }
}

TEST_F(Driver, LeavesNoTraceOfATransportThatRefusesToStart)
{
    plan.acceptsBlock = false;
    EXPECT_EQ(runUnattended(), 10);
    // The kinds 4 and 5 of a session that ran are absent.
    EXPECT_EQ(journalKinds(), "0");
    EXPECT_THAT(boxes.errors, ElementsAre());
}

TEST_F(Driver, YieldsToAnotherWorkstation)
{
    share();
    for (const auto& [slot, code] : {std::pair{LockSlot::Session, 1}, {LockSlot::JournalUse, 2}}) {
        test::SecondProcess other([this, slot = slot](test::Peer& test) {
            logIn();
            const account::UserLock lock(slot);
            test.signal();
            return test.await();
        });
        // Waits until the other process holds the lock; without this the session could start first
        // and succeed.
        ASSERT_TRUE(other.await());
        EXPECT_EQ(runUnattended(), code);
    }
    EXPECT_THAT(boxes.errors, ElementsAre("Извините, но в сеансе работает другой пользователь",
                                          "Файл протокола занят другим пользователем"));
}

TEST_F(Driver, NeedsTheRightEvenUnattended)
{
    setRights(account::Right::Sign);
    EXPECT_EQ(runUnattended(), 11);
    // The refusal comes before even the record of kind 0 is written.
    EXPECT_EQ(journalKinds(), "");
}

}  // namespace
