/*
 * Runs the coding entries of the module over an outgoing queue and checks the row, the files and
 * the message boxes after each run. Most cases queue a document, sign it as one or two people and
 * let the bank's own keys decode the result, so the text and the order of signatures are judged
 * from the receiver's side. Later cases interrupt a run by a missing key, a failed write or a
 * killed process, and demand that a repeated run adds no second signature.
 */
#include "account/auxiliary_bases.h"
#include "crypto/rsa/tests/module_test.h"
#include "kernel/data/taskfile/simple_task.h"
#include "tests/support/qt/windows.h"
#include "tests/support/second_process.h"
#include "tests/support/user/coding_queue.h"

#include <QCoreApplication>
#include <QThread>

#include <csignal>
#include <filesystem>
#include <future>

namespace sealomega {
namespace {

using account::QueueBase;
using account::QueueStatus;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::StartsWith;

class Coding : public test::CodingQueue<ModuleTest> {};

TEST_F(Coding, TwoSignersMakeAnOrderReadyForTheBank)
{
    const std::string name = queueOrder();
    // Read before signing, because the run later adds the SIGN_ fields to this same file, while
    // the bank must receive the text without them.
    const std::string source = folder.read(kSend + name);

    signAs(kDirector);
    EXPECT_EQ(row().status(), QueueStatus::NeedsSecondSignature);
    EXPECT_EQ(row().dest(), "_" + name);
    EXPECT_EQ(row().sendNumber(), 1);
    EXPECT_EQ(row().guid(), "");
    // The first byte tells the stages apart: it is 0x89 while the file is just signed, and 0x84
    // once it is also encrypted for the bank.
    EXPECT_THAT(sentFile(), StartsWith("\x89"));

    signAs(kAccountant);
    EXPECT_EQ(row().status(), QueueStatus::Ready);
    EXPECT_THAT(sentFile(), StartsWith("\x84"));
    EXPECT_EQ(row().destLength(), std::ssize(sentFile()));
    EXPECT_THAT(row().guid(), StartsWith("{"));
    account::CodeWords words{};
    EXPECT_EQ(account::getCodeLine(queue(), words), account::CodeState::Valid);
    EXPECT_EQ(words[3], kUserNumber);

    EXPECT_EQ(bank.decode(sentFile()), source);
    // The signers are listed from the outermost signature inwards, so the last to sign comes
    // first.
    EXPECT_THAT(bank.engine.signerList(), ElementsAre(kAccountant, kDirector));
    EXPECT_THAT(filesIn(kSend), ElementsAre("_" + name, name));
    EXPECT_THAT(boxes.errors, IsEmpty());

    const auto printed = core::SimpleTask::fromText(folder.read(kSend + name));
    ASSERT_EQ(printed.section("PAYMENT").getCount(), 2);
    for (const core::SimpleRecord& order : printed.section("PAYMENT")) {
        // The number in the field name is the one that the signature takes off the status: the
        // director turns 12 into 4, and the accountant turns 4 into 0.
        EXPECT_EQ(order.asString("SIGN_ID_8"), rsa::keyIdText(test::keyOf(kDirector).key.id()));
        EXPECT_THAT(order.asString("SIGN_ID_4"), testing::MatchesRegex("[0-9A-F]{6}"));
        EXPECT_EQ(order.asString("SIGN_NAME_4"), kAccountant);
    }
}

TEST_F(Coding, SignsOnlyWhatAwaitsTheSigner)
{
    // The director's signature takes 8 off 8, 10 and 12, leaving 0, 2 and 4, and turns 2 into 0.
    // The other rows keep their status: 4, for example, waits for the other signer, and 14, 24 and
    // 40 are left alone although they contain an 8.
    for (const int status : {0, 1, 2, 4, 8, 10, 12, 14, 24, 40}) {
        queueOrder();
        row().setStatus(QueueStatus{status});
        ASSERT_TRUE(queue().updateRecord());
    }
    signAs(kDirector);
    EXPECT_THAT(columnOf("STAT"), ElementsAre("0", "1", "0", "4", "0", "2", "4", "14", "24", "40"));
}

TEST_F(Coding, Format4PutsTheSendNumberFirst)
{
    setSetting("Interface", "format4", "1");
    queueDocument(2, "text");
    signAs(kDirector);
    EXPECT_EQ(bank.decode(sentFile()), "SendNumber=1\r\ntext");
}

TEST_F(Coding, AcceptanceLosesItsOwnFirstLineOnce)
{
    for (const char* format4 : {"0", "1"}) {
        setSetting("Interface", "format4", format4);
        const std::string name = queueDocument(kAcceptanceType, "");
        // The long first line would expose a removal that stops at the end of a short buffer. The
        // bank's signature below it has to survive, and the second signer must not cut another
        // line off.
        folder.write(kSend + name, std::string(1500, 'h') + "\r\n" + bank.sign("one\ntwo\n", kBank));
        signAs(kDirector);
        signAs(kAccountant);
        EXPECT_EQ(bank.decode(folder.read(kSend + "_" + name)), "one\ntwo\n");
        EXPECT_THAT(bank.engine.signerList(), ElementsAre(kAccountant, kDirector, kBank));
    }
}

TEST_F(Coding, PifDocumentShowsItsSectionAndIsSignedAgain)
{
    queueDocument(kPifType, "[HEAD]\n[[FUND]\nN = 1\n");
    const std::string withoutSection = queueDocument(kPifType, "[HEAD]\n");
    signAs(kDirector);

    // The section is shown in clear with one bracket fewer, followed by the end mark. Behind it
    // comes the whole document, signed once more, so the bank decodes twice: first the outer file,
    // then the rest after the shown part.
    const std::string shown = "[FUND]\r\nN = 1\r\n\n[*END*]\n";
    const std::string pif = bank.decode(sentFile());
    ASSERT_THAT(pif, StartsWith(shown));
    EXPECT_THAT(bank.engine.signerList(), ElementsAre(kDirector));
    EXPECT_EQ(bank.decode(pif.substr(shown.size())), "[HEAD]\r\n[[FUND]\r\nN = 1\r\n");

    // The second document has no such section, so it keeps its status 2 and gets no file, while
    // the first one is still finished.
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка формирования PIF-документа [5]{FUND}"));
    EXPECT_THAT(columnOf("STAT"), ElementsAre("0", "2"));
    EXPECT_FALSE(folder.exists(kSend + "_" + withoutSection));
}

TEST_F(Coding, RetryAfterAMissingBankKeySignsOnce)
{
    queueOrder();
    signAs(kDirector);
    const std::string halfSigned = sentFile();
    const std::string ring = client.folder.read("pubring");

    // This ring still holds the accountant's key but not the bank's, so the run gets as far as
    // encryption and fails there, after the new signature has been made.
    client.folder.write("pubring", starter::publicRecord(test::keyOf(kAccountant)));
    signAs(kAccountant);
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка 21 при кодировании файла\nОбратитесь к администратору системы!"));
    EXPECT_THAT(boxes.viewedFiles, ElementsAre(HasSubstr("Cannot find the public key matching userid")));
    EXPECT_EQ(row().status(), QueueStatus::NeedsSecondSignature);
    // The file with one signature must be put back as it was. If the failed attempt left its
    // signature in it, the retry would add the accountant a second time.
    EXPECT_EQ(sentFile(), halfSigned);
    EXPECT_EQ(filesIn(kSend).size(), 2U);

    client.folder.write("pubring", ring);
    signAs(kAccountant);
    bank.decode(sentFile());
    EXPECT_THAT(bank.engine.signerList(), ElementsAre(kAccountant, kDirector));
}

TEST_F(Coding, RowThatCannotBeWrittenKeepsItsFile)
{
    queueOrder();
    signAs(kDirector);
    const std::string halfSigned = sentFile();

    contracts::CryptoTask task = taskFor(QueueBase::Outgoing, {kAccountant, kPassword});
    // Closing the table once the row has been reached leaves its fields readable, but makes the
    // later update fail.
    task.firstDoc = [&task] { return task.docs->getFirst() && task.docs->close(); };
    entry(contracts::kCodeFunc)(task);

    EXPECT_THAT(boxes.errors, ElementsAre(StartsWith("Ошибка базы данных")));
    EXPECT_EQ(account::QueueRow(*task.docs).status(), QueueStatus::NeedsSecondSignature);
    EXPECT_EQ(folder.read(kSend + account::QueueRow(*task.docs).dest()), halfSigned);
}

/// The outgoing queue of a process that dies at the given moment: just before or just after one of its writes.
class DoomedQueue final : public core::DBFTable {
public:
    DoomedQueue(const core::DTable& queue, int moment)
        : DBFTable("doomed", core::OpenFlags::Usual, queue.getFileName(), queue.getPath(), false), momentsLeft_(moment)
    {}

    // Each update offers two moments to die: an even number falls before a write and an odd one
    // after it. Moment 3, for example, is just after the second write.
    bool updateRecord(bool lock) override
    {
        passMoment();
        const bool updated = DBFTable::updateRecord(lock);
        passMoment();
        return updated;
    }

private:
    void passMoment()
    {
        // SIGKILL cannot be caught, so no destructor or handler gets the chance to tidy up the
        // files.
        if (momentsLeft_-- == 0)
            std::raise(SIGKILL);
    }

    int momentsLeft_;
};

TEST_F(Coding, RetryAfterDeathAtAnyWriteSignsOnce)
{
    const auto signUntil = [this](const std::string& signer, int moment) {
        return test::SecondProcess([&](test::Peer&) {
                   DoomedQueue doomed(queue(), moment);
                   contracts::CryptoTask task = taskFor(QueueBase::Outgoing, {signer, kPassword});
                   task.docs = &doomed;
                   task.firstDoc = [&doomed] { return doomed.getFirst(); };
                   task.nextDoc = [] { return false; };
                   entry(contracts::kCodeFunc)(task);
                   return true;
               })
            .finish();
    };

    bool survived = false;
    // Each round dies one moment later than the last, until the accountant's run outlives its
    // moment because it has fewer writes than that.
    for (int moment = 0; !survived; ++moment) {
        ASSERT_LT(moment, 10);
        const std::string source = folder.read(kSend + queueOrder());
        for (const std::string& signer : {kDirector, kAccountant}) {
            survived = signUntil(signer, moment);
            // Moment 0 comes before the first write, so surviving it would mean that the run did
            // not write through the doomed queue at all.
            ASSERT_FALSE(survived && moment == 0);
            // Reopening makes this process see what the dead one wrote. The signer then tries
            // again, even after a run that survived, and must not be added twice.
            ASSERT_TRUE(queue().close() && queue().resumeOpen());
            signAs(signer);
        }
        EXPECT_EQ(row().status(), QueueStatus::Ready) << moment;
        EXPECT_EQ(row().destLength(), std::ssize(sentFile())) << moment;
        EXPECT_EQ(bank.decode(sentFile()), source) << moment;
        EXPECT_THAT(bank.engine.signerList(), ElementsAre(kAccountant, kDirector)) << moment;
        ASSERT_TRUE(queue().deleteRecord());
    }
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(Coding, RefusalsLeaveEveryRow)
{
    const std::string first = queueOrder();
    const std::string second = queueOrder();
    // An empty name counts as a cancelled prompt and is passed over in silence, which is why five
    // attempts leave four errors.
    signAs("");
    signAs(kDirector, "wrong");
    signAs("Курьер"_dos);
    std::filesystem::remove(client.folder.path("pubring"));
    signAs(kDirector);
    std::filesystem::remove(client.folder.path("secring"));
    // The public ring is still missing here, yet the error names the secret one, so that is looked
    // for first.
    signAs(kDirector);

    EXPECT_THAT(boxes.errors, ElementsAre("Неверный пароль", "Имя Курьер не найдено в списке ключей",
                                          "Не найден файл открытых ключей!", "Не найден файл секретных ключей!"));
    EXPECT_THAT(boxes.viewedFiles, IsEmpty());
    EXPECT_THAT(columnOf("STAT"), ElementsAre("12", "12"));
    EXPECT_THAT(filesIn(kSend), ElementsAre(first, second));
}

TEST_F(Coding, MissingSourceIsReported)
{
    std::filesystem::remove(folder.path(kSend + queueDocument(kAcceptanceType, "head\nbody")));
    signAs(kDirector);
    row().setType(kPaymentType);
    ASSERT_TRUE(queue().updateRecord());
    signAs(kDirector);
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка создания файла", StartsWith("Ошибка 2 при подписывании файла!")));
    EXPECT_THAT(columnOf("DEST"), ElementsAre(""));
}

TEST_F(Coding, ExtendedEntryTakesTheWindowsName)
{
    queueOrder();
    contracts::CryptoTask task = taskFor(QueueBase::Outgoing, {});
    // The flag tells whether the rows were walked and not whether anything was signed: an unknown
    // signer sets it too, and an empty name does not.
    for (const auto& [name, done] : {std::pair{""_win, false}, {"Курьер"_win, true}, {"Директор"_win, true}}) {
        contracts::CryptoKeyPass keyPass{name, kPassword};
        EXPECT_EQ(entry(contracts::kCodeFuncExt)(task, keyPass), &keyPass);
        EXPECT_EQ(keyPass.done, done);
    }
    EXPECT_THAT(columnOf("STAT"), ElementsAre("4"));
    EXPECT_THAT(prompts, IsEmpty());

    // Place 1 is the board, which needs a driver. Without one the run is refused, and the caller
    // gets null in place of its key pass.
    setSetting("SetRSA", "CloseType", "1");
    task = taskFor(QueueBase::Outgoing, {});
    contracts::CryptoKeyPass keyPass{"Директор"_win, kPassword};
    EXPECT_EQ(entry(contracts::kCodeFuncExt)(task, keyPass), nullptr);
    EXPECT_EQ(boxes.errors.back(), "Не загружен драйвер устройства");
}

TEST_F(Coding, SingleFileFromTheSessionThreadIsCodedOnTheInterfaceThread)
{
    const std::unique_ptr<core::DTable> table = account::createMBase();
    const account::QueueRow single(*table);
    single.setSource("session1.key");
    single.setStatus(QueueStatus::NeedsAnySignature);
    ASSERT_TRUE(table->insertRecord());
    folder.write(kSend + "session1.key", "key");

    QThread* promptThread = nullptr;
    contracts::CryptoTask task = taskFor(QueueBase::Outgoing, {});
    task.docs = table.get();
    task.firstDoc = [] { return true; };
    task.nextDoc = [] { return false; };
    task.askKey = [&](const contracts::KeyRequest&) {
        promptThread = QThread::currentThread();
        return contracts::KeyAnswer{kDirector, kPassword};
    };
    // The explicit policy forces a second thread; a deferred call would never become ready. This
    // thread polls with a zero wait and does not block in get(), because the prompt has to be
    // shown on the application's thread meanwhile.
    auto call = std::async(std::launch::async, entry(contracts::kCodeFuncNv), std::ref(task));
    ASSERT_TRUE(
        test::waitUntil([&call] { return call.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));

    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_EQ(single.status(), QueueStatus::Ready);
    EXPECT_EQ(promptThread, QCoreApplication::instance()->thread());
    EXPECT_EQ(bank.decode(folder.read(kSend + single.dest())), "key");
}

}  // namespace
}  // namespace sealomega
