/*
 * Runs whole sessions between practice installations and practice banks served from this process,
 * and judges them from both ends: the bank's documents and waiting answers, the user's queue rows
 * and folders. A test usually queues something, runs a session and compares the rows with what the
 * folder listing and the decoded answers show. Losses are provoked by cutting the line after a
 * chosen frame, after which the next session has to complete. Some tests enter through the session
 * library's own call, whose windows a script must answer in order, and others start the program as
 * a process and go by its exit code.
 */
#include "tests/support/exchange/exchange.h"

#include "account/query_table.h"
#include "account/user.h"
#include "comm/linkdesk/tests/zip_writer.h"
#include "contracts/queue_services.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/process.h"
#include "platform/os/random.h"
#include "platform/os/socket.h"
#include "platform/os/stable_hash.h"
#include "shell/dialogs/messages.h"
#include "starter/practicebank/seal.h"
#include "tests/support/folders.h"
#include "tests/support/qt/windows.h"
#include "view/messages.h"

#include <gmock/gmock.h>

namespace {

using account::QueueBase;
using practicebank::kPaymentType;
using test::Exchange;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::StartsWith;

// The number 7 and the sum come back in the tests: the sum in the document that the bank holds,
// the number in the bank's answer to it.
const std::string kOrder = "[PAYMENT]\r\nDOC_NUM = 7\r\nSUM = 123450\r\n";

/// Text that stays about half its size when compressed.
std::string noise(std::size_t lines)
{
    std::string text;
    // Fresh random bytes go into each line, so the compressor finds no repeated lines to drop and
    // the text still fills several packets.
    while (lines--)
        text += "N = " + std::to_string(platform::stableHash(platform::randomBytes(8))) + "\r\n";
    return text;
}

// Decodes a stored answer as the accountant and returns its plain text. The decoder writes its
// result as one more file in the receive folder and hands back the name; that file is removed
// here, so that later listings of the folder show only what the sessions left. If the result
// cannot be read, the text is empty.
std::string decoded(const std::string& name)
{
    std::string result;
    EXPECT_EQ(core::getFunction(contracts::kQueueLibrary, contracts::kMakeSingleDecode)(
                  Exchange::kAccountant, test::Practice::kPassPhrase, name, result),
              contracts::CodingResult::Done);
    const auto content = platform::readFile(account::getRecievePath() + result);
    platform::removeFile(account::getRecievePath() + result);
    return content.value_or("");
}

// The names in a folder without the counter's own file, which is bookkeeping and would upset the
// exact lists that the tests compare with.
std::vector<std::string> filesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const platform::FileInfo& file : platform::listFolder(folder)) {
        if (file.name != "counter.dat")
            names.push_back(file.name);
    }
    return names;
}

TEST(Exchange, APaymentReachesTheBankAndItsAnswerTheUser)
{
    Exchange exchange;
    Exchange::prepare(kPaymentType, kOrder);
    ASSERT_EQ(Exchange::runSession(), 0);

    const auto documents = exchange.bank().documents();
    ASSERT_EQ(documents.size(), 1U);
    EXPECT_THAT(documents[0].content, HasSubstr("SUM = 123450"));
    EXPECT_THAT(documents[0].signers, ElementsAre(Exchange::kDirector, Exchange::kAccountant));
    // The order's row carries the same receipt number as the incoming answer to it, 00000002;
    // number 1 went to the bank's first letter, which came in the same session.
    EXPECT_THAT(Exchange::columnOf(QueueBase::Outgoing, "STAT"), ElementsAre("1"));
    EXPECT_THAT(Exchange::columnOf(QueueBase::Outgoing, "ID_RECEIVE"), ElementsAre("00000002"));
    EXPECT_THAT(Exchange::columnOf(QueueBase::Incoming, "TYPE"), ElementsAre("3", "17"));
    EXPECT_THAT(Exchange::columnOf(QueueBase::Incoming, "ID_RECEIVE"), ElementsAre("00000001", "00000002"));

    // The receive names follow the receipt numbers here: b000001.ans is the bank's first letter
    // and b000002.ans the answer to the payment, whose DOC_NUM is the order's 7.
    EXPECT_THAT(decoded("b000001.ans"), StartsWith("@+Учебный банк\n*letter.msg 0\n"_dos));
    const auto answer = core::SimpleTask::fromText(decoded("b000002.ans"));
    EXPECT_EQ(answer.record("ANSWER").asString("DOC_NUM"), "7");
    EXPECT_EQ(answer.record("ANSWER").asInt("RESULT"), 1);
    EXPECT_THAT(filesIn(account::getSendPath()), ElementsAre("_c00001.req", "c00001.req"));
}

TEST(Exchange, ALineCutAfterAnyFrameLosesAndDoublesNothing)
{
    // Both the order and the letter take several packets.
    const std::string order = kOrder + noise(2500);
    const practicebank::Answer letter = practicebank::letter("long", noise(600));

    // The cut moves one frame further on each round, until it lies beyond the end of the session
    // and the first run succeeds. That last round is checked like the others, as a session without
    // a cut.
    int frame = 1;
    for (bool wasCut = true; wasCut; ++frame) {
        SCOPED_TRACE(frame);
        // A new installation and bank for each frame, so that the receipt numbers and names start
        // again from 1 and nothing from the round before can hide a loss.
        Exchange exchange;
        Exchange::prepare(kPaymentType, order);
        exchange.bank().queue(letter);
        exchange.server.cutAfterFrame(frame);
        wasCut = Exchange::runSession() != 0;
        // Whatever the cut left half done, one more session must finish it; the checks below hold
        // for the state after both.
        ASSERT_EQ(Exchange::runSession(), 0);

        const auto documents = exchange.bank().documents();
        ASSERT_EQ(documents.size(), 1U);
        EXPECT_EQ(documents[0].signers.size(), 2U);
        EXPECT_EQ(exchange.bank().waitingAnswers(), 0U);
        // The row must name the receipt of the one document that the bank holds. Had the order
        // been sent twice and taken as new, there would be two documents.
        EXPECT_THAT(Exchange::columnOf(QueueBase::Outgoing, "ID_RECEIVE"), ElementsAre(documents[0].receiptId));
        const auto answers = Exchange::columnOf(QueueBase::Incoming, "SOURCE");
        // Three answers are due: the bank's first letter, the long letter queued above and the
        // result of the payment. A repeat stored as new would show as a fourth row, a lost one as
        // a gap.
        ASSERT_THAT(answers, ElementsAre("b000001.ans", "b000002.ans", "b000003.ans"));
        // The folder must hold exactly the files that the rows name, so neither a partial file nor
        // a copy without a row may remain after the cut.
        EXPECT_EQ(filesIn(account::getRecievePath()), answers);
        EXPECT_EQ(decoded(answers[1]), letter.content);
        EXPECT_THAT(decoded(answers[2]), HasSubstr("RESULT = 1"));
    }
    // The loop steps the counter once more after the uncut round. A value of at least 27 thus
    // means that round 26 or a later one was the first without a cut, so at least 25 sessions were
    // cut; fewer would mean that the texts no longer fill enough packets.
    EXPECT_GT(frame, 26);
}

// The second bank object shares nothing with the running server but the folder, so the letter can
// only arrive if the server looks at the outbox again for the new session and does not rely on
// what it knew at its start.
TEST(Exchange, AnAnswerPutIntoTheOutboxWhileTheBankRunsComesWithTheNextSession)
{
    Exchange exchange;
    ASSERT_EQ(Exchange::runSession(), 0);
    EXPECT_THAT(Exchange::columnOf(QueueBase::Incoming, "TYPE"), ElementsAre("3"));

    // Another hand on the bank's folder, as a clerk's would be.
    practicebank::Bank(exchange.practice.storedPath("BANK")).queue(practicebank::letter("later", "a later letter"));
    ASSERT_EQ(Exchange::runSession(), 0);
    EXPECT_THAT(Exchange::columnOf(QueueBase::Incoming, "TYPE"), ElementsAre("3", "3"));
    EXPECT_EQ(exchange.bank().waitingAnswers(), 0U);
}

TEST(Exchange, ARepeatIsRecognisedThoughItsNameWasTaken)
{
    Exchange exchange;
    // The taken name differs from b000001.ans only in case, and still counts as taken: the letter
    // goes under a name of the counter, c00001.req.
    ASSERT_TRUE(platform::writeFile(account::getRecievePath() + "B000001.ANS", "an older answer"));
    constexpr int kLastPacketOfTheLetter = 6;
    exchange.server.cutAfterFrame(kLastPacketOfTheLetter);
    EXPECT_NE(Exchange::runSession(), 0);
    // The bank has no confirmation yet and keeps the letter waiting, so the next session sends it
    // a second time. A client that looked for the repeat only under the bank's name would find the
    // older file there and store c00002.req as well.
    EXPECT_EQ(exchange.bank().waitingAnswers(), 1U);
    EXPECT_EQ(Exchange::runSession(), 0);

    EXPECT_THAT(Exchange::columnOf(QueueBase::Incoming, "SOURCE"), ElementsAre("c00001.req"));
    EXPECT_THAT(filesIn(account::getRecievePath()), ElementsAre("B000001.ANS", "c00001.req"));
}

TEST(Exchange, AnArchiveIsUnpackedOnceItsCompanionFromTheBankHasCome)
{
    Exchange exchange;
    const test::TempFolder scratch;
    test::writeZip(scratch.path("a.zip"), {{"one", "1"}, {"two", "2"}, {"three", "3"}});
    constexpr int kAuxiliaryType = 801;
    exchange.bank().queue({.type = kAuxiliaryType,
                           .comment = "archive",
                           .content = scratch.read("a.zip"),
                           .pairingKey = "KEY",
                           .isArchive = true});
    ASSERT_EQ(Exchange::runSession(), 0);
    // The archive has come but stays packed: its row waits in state 2 until a companion with the
    // same pairing key arrives.
    EXPECT_THAT(Exchange::columnOf(QueueBase::Auxiliary, "STAT"), ElementsAre("2"));

    exchange.bank().queue(
        {.type = kAuxiliaryType, .comment = "companion", .content = "vouched for", .pairingKey = "KEY"});
    ASSERT_EQ(Exchange::runSession(), 0);
    // Nothing new is queued for this session. It shows that an archive already dealt with is left
    // alone, since unpacking it again would add names from c00004.req on.
    ASSERT_EQ(Exchange::runSession(), 0);

    EXPECT_THAT(Exchange::columnOf(QueueBase::Auxiliary, "STAT"), ElementsAre("4", "4"));
    std::vector<std::string> unpacked;
    for (const std::string& name : filesIn(account::getRecievePath())) {
        // Names of the counter begin with c0, which sets the unpacked files apart from the bank's
        // answers, whose names begin with b.
        if (name.starts_with("c0"))
            unpacked.push_back(name + ":" + platform::readFile(account::getRecievePath() + name).value_or(""));
    }
    EXPECT_THAT(unpacked, ElementsAre("c00001.req:1", "c00002.req:2", "c00003.req:3"));
    EXPECT_THAT(filesIn(account::getRecievePath()), testing::Each(testing::Not(StartsWith("_"))));
}

/// Each message box of a run, answering yes to every question, so that a question would let an archive through.
class Boxes {
public:
    Boxes()
    {
        wxf::wxfSetMSGFunctions({.errorBox = [this](std::string_view text) { errors.emplace_back(text); },
                                 .answerBox =
                                     [this](std::string_view text) {
                                         questions.emplace_back(text);
                                         return 1;
                                     },
                                 .messageBox = [](std::string_view) {}});
    }
    // The installed functions hold a pointer to this object, so the shell's own boxes must be back
    // before the lists go.
    ~Boxes() { shell::installMessageBoxes(); }
    // A copy would not be the object that the installed functions write to, and its destructor
    // would take the boxes away from the first one.
    Boxes(const Boxes&) = delete;
    Boxes& operator=(const Boxes&) = delete;

    std::vector<std::string> errors, questions;
};

// Whether a module decodes silently or only through its ordinary entry, it alone judges the companion: the bank's
// unpacks its archive, and one that the bank did not sign refuses its own for good, with nothing asked of anybody.
// Only a bank of certificates can encrypt a document that it has not signed; the RSA module's refusal of one is
// shown in the session's own tests.
TEST(ArchiveSession, IsNotRefusedForGoodUnderAModuleWithoutASilentEntry)
{
    constexpr int kAuxiliaryType = 801;
    for (const std::string_view crypto : starter::cryptoModules()) {
        SCOPED_TRACE(crypto);
        Exchange exchange(crypto);
        const bool signsApart = exchange.bank().settings().crypto == practicebank::CryptoKind::Certificate;
        const test::TempFolder scratch;
        test::writeZip(scratch.path("a.zip"), {{"one", "1"}, {"two", "2"}, {"three", "3"}});
        // Both archives hold the same three files, but the bank sends a companion only for the key
        // BANK. The one for STRANGER is either put in place by hand below or does not exist.
        for (const char* key : {"BANK", "STRANGER"})
            exchange.bank().queue({.type = kAuxiliaryType,
                                   .comment = "archive",
                                   .content = scratch.read("a.zip"),
                                   .pairingKey = key,
                                   .isArchive = true});
        exchange.bank().queue(
            {.type = kAuxiliaryType, .comment = "companion", .content = "vouched for", .pairingKey = "BANK"});
        if (signsApart) {
            // Encrypted for the client by the bank's own seal, but signed by nobody.
            const auto seal = practicebank::makeSeal(exchange.bank().settings(), scratch.path() + "/");
            ASSERT_TRUE(
                platform::writeFile(account::getRecievePath() + "stranger.sig", seal->encrypt("not vouched for")));
            // The row is written as if the companion had been received: status 1, the archive's
            // type, and the pairing key in DEST, by which it meets the archive. Clearing comes
            // first, so that no field keeps a value from a record read before.
            const account::QueueRow row = account::openBase(QueueBase::Auxiliary)->row();
            row.clear();
            row.setStatus(account::QueueStatus{1});
            row.setType(kAuxiliaryType);
            row.setSource("stranger.sig");
            row.setDest("STRANGER");
            ASSERT_TRUE(row.table().insertRecord());
        }

        Boxes boxes;
        // sealdelta's ordinary entry lets the user choose the profile for each companion, after the session's
        // window; its default is the director's. Any other window fails the test.
        std::optional<test::ModalScript> dialogs;
        if (crypto == "delta") {
            dialogs.emplace().then([](QWidget&) {});
            for (int companion = 0; companion < 2; ++companion)
                dialogs->then([](QWidget&) { test::pressKey(Qt::Key_Return); });
        }
        // The result is 0 even where an archive is refused: the refusal is recorded in the rows
        // and does not fail the session.
        EXPECT_EQ(core::getFunction(contracts::kSessionLibrary,
                                    contracts::kCallMakeSeance)(Exchange::kDirector, test::Practice::kPassPhrase),
                  0);

        EXPECT_THAT(boxes.questions, testing::IsEmpty());
        EXPECT_THAT(boxes.errors, testing::IsEmpty());
        std::vector<std::string> rows;
        account::QueryTable auxiliary(QueueBase::Auxiliary);
        for (bool found = auxiliary.getFirst(); found; found = auxiliary.getNext())
            rows.push_back(auxiliary.row().text("DEST") + ":" + auxiliary.row().text("STAT"));
        // State 4 marks a pair whose archive was unpacked and 3 a pair refused for good. Without
        // the unsigned companion there are only three rows, and the stranger's archive goes on
        // waiting in state 2.
        if (signsApart)
            EXPECT_THAT(rows, testing::UnorderedElementsAre("BANK:4", "BANK:4", "STRANGER:3", "STRANGER:3"));
        else
            EXPECT_THAT(rows, testing::UnorderedElementsAre("BANK:4", "BANK:4", "STRANGER:2"));
        std::vector<std::string> unpacked;
        for (const std::string& name : filesIn(account::getRecievePath())) {
            if (name.starts_with("c0"))
                unpacked.push_back(name + ":" + platform::readFile(account::getRecievePath() + name).value_or(""));
        }
        // Only one archive may have been unpacked. Had the stranger's been let through too, its
        // files would follow as c00004.req to c00006.req.
        EXPECT_THAT(unpacked, ElementsAre("c00001.req:1", "c00002.req:2", "c00003.req:3"));
    }
}

TEST(Exchange, AnUnattendedStartTellsTheOutcomeByItsExitCode)
{
    const test::Practice practice;
    // Held in an optional so that the bank can be shut down in the middle of the test. It listens
    // on a port of the system's choosing, which therefore has to be written into the
    // installation's settings before the first start.
    std::optional<practicebank::Server> server(std::in_place, practice.storedPath("BANK"), practicebank::kAnyPort);
    practice.configure("VOR", "port", std::to_string(server->port()));
    const auto start = [&](const std::string& passPhrase) {
        const std::vector<std::string> words{"-" + practice.path(), "@Администратор",
                                             "~4,0,DEFAULT,Директор," + passPhrase};
        return platform::runProcess({"frontdesk", words}).value().exitCode;
    };

    // The three starts build on each other: a wrong pass phrase leaves the bank's letter waiting,
    // the right one fetches it, and with the bank gone even the right one must end with a failure
    // code.
    EXPECT_NE(start("wrong"), 0);
    EXPECT_EQ(server->bank().waitingAnswers(), 1U);
    EXPECT_EQ(start(test::Practice::kPassPhrase), 0);
    EXPECT_EQ(server->bank().waitingAnswers(), 0U);
    server.reset();
    EXPECT_NE(start(test::Practice::kPassPhrase), 0);
}

// Both banks listen during both runs, so a program that turned to the wrong one would get an
// answer there instead of a failed connection. The refused login then shows in the exit code, and
// the letter left waiting shows which bank was missed.
TEST(Exchange, TwoPracticeInstallationsMadeOneAfterTheOtherMeetTheirOwnBanks)
{
    const test::Practice first;
    practicebank::Server firstBank(first.storedPath("BANK"));
    const test::Practice second;
    practicebank::Server secondBank(second.storedPath("BANK"));

    // Each bank knows only its own installation's keys, so the other's would refuse the login.
    for (const test::Practice* practice : {&first, &second}) {
        std::vector<std::string> words{"-" + practice->path(), "@Администратор", "~4,0,DEFAULT,Директор,"};
        words.back() += test::Practice::kPassPhrase;
        const platform::ProcessResult result = platform::runProcess({"frontdesk", words}).value();
        EXPECT_EQ(result.exitCode, 0) << result.output;
    }
    EXPECT_EQ(firstBank.bank().waitingAnswers(), 0U);
    EXPECT_EQ(secondBank.bank().waitingAnswers(), 0U);
}

TEST(Exchange, AFailedExchangeSaysWhyOnceItsWindowHasClosed)
{
    Exchange exchange;
    const auto messageOfFailedRun = [](const QString& screenshot) {
        QString shown;
        test::ModalScript script;
        // The first window is the session's own and needs no key; the second is the message, whose
        // text must be read before Return closes it.
        script.then([](QWidget&) {}).then([&](QWidget& box) {
            shown = test::labelsOf(box);
            test::saveScreenshot(box, screenshot);
            test::pressKey(Qt::Key_Return);
        });
        EXPECT_EQ(core::getFunction(contracts::kSessionLibrary,
                                    contracts::kCallMakeSeance)(Exchange::kDirector, test::Practice::kPassPhrase),
                  10);
        return shown.toStdString();
    };

    account::getZBR_INIT()->setRec("SetMod").add("Login", "stranger");
    const std::string refusedLogin = messageOfFailedRun("exchange-login-refused");
    EXPECT_THAT(refusedLogin, StartsWith("Сеанс связи не выполнен:\n"));
    EXPECT_THAT(refusedLogin, HasSubstr("В доступе отказано"));

    // Listening on port 0 makes the system pick a free port. The socket closes at the end of the
    // block, which leaves a port number where nobody listens, so that connecting to it is refused
    // at once.
    std::uint16_t closedPort = 0;
    {
        auto listener = platform::Socket::open();
        ASSERT_TRUE(listener && listener->listen({platform::kLoopbackAddress, 0}));
        closedPort = listener->localPort();
    }
    account::getZBR_INIT()->setRec("VOR").add("port", closedPort);
    const std::string refusedConnection = messageOfFailedRun("exchange-connection-refused");
    EXPECT_THAT(refusedConnection, StartsWith("Сеанс связи не выполнен:\n"));
    EXPECT_THAT(refusedConnection,
                HasSubstr(formatText("Connecting to 127.0.0.1:%d ... FAILED\nConnection refused", closedPort)));
    // The wrong login is still set, but this run never gets as far as a login. The earlier refusal
    // in the text would mean that the message had been carried over from the run before.
    EXPECT_THAT(refusedConnection, testing::Not(HasSubstr("В доступе отказано")));
}

}  // namespace
