// The real transport and the real queues against a peer that lies and a program that dies.

#include "account/query_table.h"
#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "tests/support/exchange/exchange.h"
#include "tests/support/scripted_bank/scripted_bank.h"

#include <QProcess>
#include <gmock/gmock.h>

#include <csignal>
#include <filesystem>
#include <random>

namespace {

using account::QueueBase;
using test::Exchange;
using test::frame;
using testing::Each;
using testing::ElementsAre;
using Texts = std::vector<std::string>;

// The replies come by value because the closing end-of-session frame is appended here, so callers
// list only what precedes it. Gives the session's result: the tests expect 0 when the replies are
// accepted and another value when they are refused.
int talkTo(Texts replies)
{
    replies.push_back(frame("client.end.session"));
    const test::ScriptedBank peer(replies);
    // Set again at each call, since each call makes a peer of its own; the record must hold the
    // port before the session runs.
    account::getZBR_INIT()->setRec("VOR").add("port", peer.port());
    return Exchange::runSession();
}

// The announced length stays 3 whatever `bytes` holds, so other arguments can contradict it: "bc"
// at offset "1" leaves byte 0 unsent.
Texts answer(const std::string& header, std::string_view bytes = "abc", const std::string& offset = "0")
{
    return {frame("client.recv.answer.request", "bin-length=3\ntype=17\n" + header),
            frame("client.recv.answer.data.last.packet", "bin-length=" + offset, bytes)};
}

std::set<std::string> filesOutsideReceiveFolder(const test::Practice& practice)
{
    std::set<std::string> paths;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(practice.path())) {
        // Only the direct parent's name counts, so the RECEIVE folder itself and whatever lies in
        // a subfolder of it are still listed.
        if (entry.path().parent_path().filename() != "RECEIVE")
            paths.insert(entry.path());
    }
    return paths;
}

/// As processing does it: the row, then its file. Gives what the bank knows them by.
Texts consumeAnswers()
{
    Texts bankIds;
    account::QueryTable answers(QueueBase::Incoming);
    for (bool found = answers.getFirst(); found; found = answers.getNext()) {
        bankIds.push_back(answers.row().bankId());
        const std::string path = account::getRecievePath() + answers.row().source();
        // A missing file reads as empty, so a row that promises bytes fails here.
        EXPECT_EQ(platform::readFile(path).value_or("").size(), answers.row().sourceLength());
        // The file goes only once its row is deleted; a failed deletion keeps both.
        EXPECT_TRUE(answers.deleteRecord() && platform::removeFile(path));
    }
    return bankIds;
}

TEST(Mishap, AHostilePeerGetsNothingPlacedMarkedOrTrusted)
{
    const Exchange exchange;
    Exchange::prepare(practicebank::kPaymentType, "[PAYMENT]\r\n");
    ASSERT_EQ(talkTo(answer("file=a", "old")), 0);
    // Taken after one honest session, so that whatever such a session leaves outside RECEIVE is
    // already in the baseline.
    const auto files = filesOutsideReceiveFolder(exchange.practice);

    // These answers are accepted, but under names the client settles: "..\\..\\x" is kept as "x",
    // and "A", which differs from the stored "a" only in case, becomes "c00001.req".
    for (const char* header : {"file=..\\..\\x", "file=y\nparentAnswId=y", "file=z\ncomment=c|id|z|0", "file=A"})
        EXPECT_EQ(talkTo(answer(header)), 0) << header;

    const Texts refused[] = {
        answer("file=gap", "bc", "1"),
        answer("file=counter.dat"),
        {frame("client.mark.data.parcel.as.complete", "recvid=1")},
        {frame("client.send.first.data.parcel.request"), frame("client.mark.data.parcel.as.complete", "recvid=1")},
        {frame("client.set.parcel.as.marked.already", "recvid=1")},
        {frame("client.parcel.has.incorrect.type")},
        {frame("client.end.session", "", std::string(4097 - 29, 'x'))},
        {frame("client.end.session").replace(1, 2, "??")},
    };
    // talkTo ends each script with the same valid closing frame that gave 0 above, so a failure
    // comes from the replies listed here.
    for (const Texts& replies : refused)
        EXPECT_NE(talkTo(replies), 0) << replies.front();

    EXPECT_THAT(Exchange::columnOf(QueueBase::Outgoing, "STAT"), ElementsAre("0"));
    EXPECT_THAT(Exchange::columnOf(QueueBase::Incoming, "SOURCE"), ElementsAre("a", "x", "y", "z", "c00001.req"));
    EXPECT_THAT(Exchange::columnOf(QueueBase::Incoming, "DEST"), Each(""));
    EXPECT_THAT(Exchange::columnOf(QueueBase::Incoming, "LENDST"), Each("0"));
    EXPECT_THAT(Exchange::columnOf(QueueBase::Incoming, "STAT"), Each("1"));
    // The later "file=A" carried "abc", so "old" shows that it did not overwrite the first answer.
    EXPECT_EQ(platform::readFile(account::getRecievePath() + "a"), "old");
    EXPECT_EQ(filesOutsideReceiveFolder(exchange.practice), files);
}

TEST(Mishap, AClientKilledAtRandomSendsEachPaymentOnceAndShowsEachAnswerOnce)
{
    constexpr std::size_t kPayments = 20;
    Exchange exchange;
    for (std::size_t count = 0; count < kPayments; ++count)
        Exchange::prepare(practicebank::kPaymentType, "[PAYMENT]\r\n");

    // Each run lives until the bank has a new payment or an answer less, and then for a moment more.
    std::mt19937 random(testing::UnitTest::GetInstance()->random_seed());
    Texts shown;
    for (bool wasKilled = true; wasKilled;) {
        // The test gives up its own person while the client process runs, and makes a new one
        // before it reads the queues itself.
        exchange.person.reset();
        const std::size_t waiting = exchange.bank().waitingAnswers();
        QProcess client;
        client.start(QString::fromStdString(test::binPath("frontdesk")),
                     {QString::fromStdString("-" + exchange.practice.path()), "@Администратор",
                      QString("~4,0,DEFAULT,Директор,") + test::Practice::kPassPhrase});
        // The count changes either way, up with a new payment's answer or down with a fetched one;
        // a client that ends by itself also leaves the loop.
        while (client.state() != QProcess::NotRunning && exchange.bank().waitingAnswers() == waiting)
            client.waitForFinished(1);
        // Between 0 and 7999 microseconds, so the kill falls at a different step from run to run.
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 8000));
        client.kill();
        client.waitForFinished(-1);
        // Killing a client that has already ended changes nothing, so a normal exit ends the outer
        // loop. On Unix, Qt gives a crashed process's signal as its exit code, so a crash by any
        // other signal is not taken for the test's kill.
        wasKilled = client.exitStatus() == QProcess::CrashExit && client.exitCode() == SIGKILL;

        exchange.person.emplace(exchange.practice);
        // Rows and files are consumed after each run, so an answer delivered again by a later run
        // would appear twice in `shown`.
        std::ranges::copy(consumeAnswers(), std::back_inserter(shown));
    }

    Texts receipts;
    for (const practicebank::Document& document : exchange.bank().documents())
        receipts.push_back(document.receiptId);
    // A payment sent twice would make more than 20 documents, and a lost one fewer.
    ASSERT_EQ(receipts.size(), kPayments);
    EXPECT_EQ(Exchange::columnOf(QueueBase::Outgoing, "ID_RECEIVE"), receipts);
    receipts.insert(receipts.begin(), "00000001");  // the welcome letter
    // Compared in order: the welcome letter, then 20 receipts as the bank holds them, 21 entries
    // in all.
    EXPECT_EQ(shown, receipts);
}

}  // namespace
