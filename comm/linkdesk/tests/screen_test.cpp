/*
 * Drives the session module by shell events and reads the outcome from the row count, the journal,
 * the error boxes and the entry chosen in the shell. SetUp queues documents, starts the library,
 * which puts its entry into the recording shell, and activates that entry. The test transport
 * calls plan.run as the exchange, so the plan and the modal script must be ready before Session is
 * sent; that send comes back after the windows have closed.
 */
#include "comm/linkdesk/tests/ready_document.h"
#include "comm/linkdesk/tests/session_fixture.h"
#include "contracts/document_lists.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "platform/ui/ui_thread.h"
#include "tests/support/qt/windows.h"
#include "tests/support/screens/recording_shell.h"

namespace {

using account::Right;
using contracts::Command;
using testing::ElementsAre;

class SessionScreen : public test::SessionFixture {
protected:
    void SetUp() override
    {
        // Three documents go in, yet the tests start from one row, so two of them check what the
        // list leaves out.
        queueReady(*this, "Платежное поручение N 1"_dos);
        queueReady(*this, "ReadInfo", contracts::kReadReceiptsType);
        queueDocument(kPaymentType, "unsigned");
        ASSERT_TRUE(core::getFunction(contracts::kSessionLibrary, contracts::ScreenModuleExport{"_START"})(shell));
        test::showActive(shell.window);
        entry().activate(entry(), nullptr);
    }

    void TearDown() override { entry().deactivate(entry(), nullptr); }

    contracts::ModuleEntry& entry() { return shell.entries.at("SEANS"); }

    // Returns the code as the handler left it: None for a Session that was taken, Exit unchanged
    // when leaving is allowed.
    Command send(Command code)
    {
        contracts::ModuleEvent event{code};
        entry().event(entry(), event);
        return event.code;
    }

    static int rowsShown()
    {
        return core::getFunction(contracts::kDocumentsLibrary, contracts::kGetCurrentStd)()->list().getRange();
    }

    test::RecordingShell shell;
};

TEST_F(SessionScreen, ListsWhatWaitsUntilItIsSent)
{
    EXPECT_EQ(rowsShown(), 1);
    plan.run = [this](const contracts::SeansBlock& line) {
        ui::runOnUiThread([this] { send(Command::Session); });  // does nothing while one runs
        line.nextOutgoing();
        line.markSent("00000001");
        return contracts::RunResult::Completed;
    };
    test::ModalScript script;
    // Enter accepts the first dialog. The session window gets an empty step, as AutoSeans from the
    // fixture closes it when the run ends.
    script.then([](QWidget&) { test::typeText("\n"); }).then([](QWidget&) {});

    EXPECT_EQ(send(Command::Session), Command::None);

    EXPECT_EQ(rowsShown(), 0);
    EXPECT_EQ(shell.chosenEntry, "CODE");
    EXPECT_EQ(send(Command::Exit), Command::Exit);
}

TEST_F(SessionScreen, SaysSoWhenAnExchangeFailedInAWindowThatClosedByItself)
{
    plan.run = [](const contracts::SeansBlock&) {
        ui::runOnUiThread([] {});  // once the window is up
        return contracts::RunResult::Failed;
    };
    test::ModalScript script;
    script.then([](QWidget&) { test::typeText("\n"); }).then([](QWidget&) {});

    send(Command::Session);

    EXPECT_THAT(boxes.errors, ElementsAre("Сеанс связи не выполнен"));
    EXPECT_EQ(rowsShown(), 1);
}

TEST_F(SessionScreen, StaysAfterCancelWhateverTheChannelLacks)
{
    // Drops the SEANS_CODE key that the fixture wrote; after a cancel no error may come of that.
    setChannel("Auth = 1\n");
    test::ModalScript script;
    script.then([](QWidget& dialog) { test::clickButton(dialog, "Отменить"); });
    send(Command::Session);

    EXPECT_EQ(shell.chosenEntry, "");
    EXPECT_EQ(journalKinds(), "0");
    EXPECT_THAT(boxes.errors, ElementsAre());
}

TEST_F(SessionScreen, ChecksRights)
{
    boxes.answerOtherwise = [](const std::string&) { return 1; };
    // Either right alone must not be enough: six commands leave the row in place and the journal
    // empty. Both rights together then let Delete through.
    for (const Right right : {Right::Delete, Right::DeleteOthers}) {
        setRights(right);
        for (const Command command : {Command::Delete, Command::Session, Command::Journal})
            send(command);
    }
    EXPECT_EQ(rowsShown(), 1);
    EXPECT_EQ(journalKinds(), "");

    setRights(Right::Delete | Right::DeleteOthers);
    send(Command::Delete);
    EXPECT_EQ(rowsShown(), 0);
}

}  // namespace
