// Sessions that sign and verify, through the real queuedesk and crypto module.

#include "account/auxiliary_bases.h"
#include "account/user.h"
#include "comm/linkdesk/tests/session_fixture.h"
#include "comm/linkdesk/tests/zip_writer.h"
#include "contracts/queue_services.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/text/line_param.h"
#include "platform/os/file_system.h"
#include "platform/ui/ui_thread.h"
#include "tests/support/qt/windows.h"
#include "view/messages.h"

namespace {

using account::QueueBase;
using contracts::RunResult;
using contracts::SeansBlock;
using testing::ElementsAre;
using testing::HasSubstr;

// Plays the bank's side of a session through plan.run and keeps what the tests look at afterwards:
// the lines offered for sending, the bytes of their files, and the key answer that was remembered.
class Coding : public test::SessionFixture {
protected:
    /// Takes every document as the bank does.
    void takeDocuments(const SeansBlock& line)
    {
        // The loop ends at the first empty line. A document is marked as sent only after its file
        // has been read.
        for (std::string text; !(text = line.nextOutgoing()).empty(); line.markSent("00000001")) {
            lines.push_back(text);
            // Fields count from 0: in "{id}|30|123456|_ask.req|single" number 3 is the file name.
            coded.push_back(folder.read(kSend + core::getLineParam(text, 3, "|")));
        }
    }

    int sendSingle(const QString& password)
    {
        folder.write(kSend + "ask.req", "question");
        test::ModalScript script;
        // The tab leaves the first field as it is and goes on to the password.
        script.then([&](QWidget& dialog) {
            test::typeText("\t" + password);
            test::clickButton(dialog, "Запомнить");
            test::typeText("\n");
        });
        // With a plan the session gets past the coding and shows one more window, which needs no
        // input. Without one the script must not expect it.
        if (plan.run)
            script.then([](QWidget&) {});
        const int code = core::getFunction(contracts::kSessionLibrary, contracts::kMakeSeance)(30, "single", "ask.req");
        // The answer is read before it is cleared. Clearing it makes the next call in the same
        // test ask for the password again.
        remembered = core::getFunction(contracts::kQueueLibrary, contracts::kGetSave)();
        core::getFunction(contracts::kQueueLibrary, contracts::kSetSave)({});
        return code;
    }

    void answerWith(const std::string& bytes)
    {
        folder.write(kReceive + "a.ans", bytes);
        // The archive is put ahead of the answers on purpose: it goes to another queue and must
        // not be taken for the first answer. No file is written for b.ans, which has to be queued
        // all the same.
        plan.run = [this](const SeansBlock& line) {
            takeDocuments(line);
            for (const char* answer : {"z.zip|G0|5|801|c|ID|KEY|2", "a.ans|G1|5|31|c|ID|*|1", "b.ans|G2|5|17|c|ID|*|1"})
                line.appendReceived(answer);
            return RunResult::Completed;
        };
    }

    test::Texts lines;
    test::Texts coded;
    std::optional<contracts::KeyAnswer> remembered;
};

TEST_F(Coding, ReadReceiptsWaitForTheRightPassword)
{
    // The receipt is sent as a document of type 9, so that type has to exist first.
    addType({{"TYPE", "9"}, {"STAT", "2"}});
    receive("a.ans", "answer");
    const account::QueueRow answer = queue(QueueBase::Incoming).row();
    answer.setGuid("ANSWER-GUID");
    answer.setReadFlag("1");
    ASSERT_TRUE(account::makeReadFlag(answer.table(), "0"));
    plan.run = [this](const SeansBlock& line) { return takeDocuments(line), RunResult::Completed; };

    // With a wrong password nothing is offered to the bank and no row is left in the outgoing
    // queue. The receipt stays in its base, which the next run proves by sending it.
    runUnattended("wrong");
    EXPECT_THAT(lines, ElementsAre());
    EXPECT_THAT(columnOf("TYPE"), ElementsAre());

    runUnattended();
    ASSERT_THAT(lines, ElementsAre(testing::MatchesRegex("\\{.+\\}\\|9\\|.*\\|ReadInfo&")));
    EXPECT_THAT(bank.decode(coded[0]), HasSubstr("ANSWER-GUID"));
    // Once coded into a document, the receipt is gone from the base and will not be sent twice.
    EXPECT_FALSE(account::openRiBase()->getFirst());
}

TEST_F(Coding, AWrongPasswordAtLoginIsShownOnTheInterfaceThread)
{
    int boxesShown = 0;
    // One function serves all four kinds of message, so the thread is checked whichever of them
    // the failure uses.
    const auto box = [&](std::string_view) {
        EXPECT_TRUE(ui::isUiThread());
        ++boxesShown;
    };
    wxf::wxfSetMSGFunctions({.errorBox = box, .messageBox = box, .viewFile = box, .openWait = box});
    folder.write(kSend + "login.req", "session key");
    // The plan signs a file in the middle of the session, as a login would, with the key and
    // password that the session passes on. A wrong password therefore shows up here and not before
    // the connection.
    plan.run = [](const SeansBlock& line) {
        std::string name;
        auto* code = core::getFunction(contracts::kQueueLibrary, contracts::kMakeSingleCode);
        const bool isSigned = code(line.keyName, line.keyPassword, "login.req", name) == contracts::CodingResult::Done;
        return isSigned ? RunResult::Completed : RunResult::Failed;
    };

    EXPECT_EQ(runUnattended("wrong"), 10);
    EXPECT_GT(boxesShown, 0);
    // The same plan succeeds with the right password, so the failure above came from the password
    // alone.
    EXPECT_EQ(runUnattended(), 0);
}

TEST_F(Coding, AnArchiveIsUnpackedAfterTheSession)
{
    // Both companions are properly signed, which leaves the damaged b.zip as the only reason for a
    // refusal.
    for (const char* name : {"a.sig", "b.sig"})
        folder.write(kReceive + name, bank.encrypt(bank.sign("vouched for", kBank), {kAccountant}));
    test::writeZip(folder.path(kReceive + "a.zip"), {{"one", "1"}, {"two", "2"}, {"three", "3"}});
    folder.write(kReceive + "b.zip", "damaged");
    plan.run = [](const SeansBlock& line) {
        line.appendReceived("a.zip|G1|5|801|c|ID|KEY|2");
        line.appendReceived("a.sig|G2|5|801|c|ID|KEY|1");
        line.appendReceived("b.zip|G3|5|801|c|ID|OTHER|2");
        line.appendReceived("b.sig|G4|5|801|c|ID|OTHER|1");
        return RunResult::Completed;
    };

    EXPECT_EQ(runUnattended(), 0);
    // The rows keep the order of arrival: the first pair is done, then b.zip is refused while its
    // companion still counts as used. One bad archive does not hold up the other.
    EXPECT_THAT(columnOf("STAT", QueueBase::Auxiliary), ElementsAre("4", "4", "3", "4"));
    EXPECT_EQ(folder.read(kReceive + "c00003.req"), "3");

    // The plain companions vouched for their archives and are of no further use.
    EXPECT_THAT(platform::listFolder(account::getRecievePath(), "_*"), testing::IsEmpty());
}

TEST_F(Coding, ASingleDocumentLosesNoAnswerThatCameWithIt)
{
    // The plan must be set before sending, since sendSingle looks at it to decide how many windows
    // to expect.
    answerWith(fromBank("reply"));

    EXPECT_EQ(sendSingle("сезам"), 0);

    ASSERT_THAT(lines, ElementsAre(testing::MatchesRegex("\\{.+\\}\\|30\\|[0-9]{6}\\|_ask.req\\|single")));
    EXPECT_EQ(bank.decode(coded[0]), "question");
    // Only the first answer is decoded at once, into a file with an underscore before its name.
    // Both answers are still queued under their own names, and the archive waits in the auxiliary
    // queue.
    EXPECT_EQ(folder.read(kReceive + "_a.ans"), "reply");
    EXPECT_THAT(columnOf("SOURCE", QueueBase::Incoming), ElementsAre("a.ans", "b.ans"));
    EXPECT_THAT(columnOf("SOURCE", QueueBase::Auxiliary), ElementsAre("z.zip"));
    EXPECT_THAT(remembered, testing::Optional(testing::FieldsAre(kDirector, kPassword)));
}

TEST_F(Coding, ASingleDocumentTellsWhichCodingFailed)
{
    // The document could not be coded, so no plan is needed for this call and no session window is
    // expected. Setting the plan earlier would make the script wait for one.
    EXPECT_EQ(sendSingle("wrong"), 8);
    answerWith("garbage");
    // Here the document is coded and sent, and it is the answer that cannot be decoded, which has
    // a code of its own.
    EXPECT_EQ(sendSingle("сезам"), 9);
    // The string covers both calls, so it also checks the order of their entries.
    EXPECT_EQ(journalKinds(), "0423335");
}

}  // namespace
