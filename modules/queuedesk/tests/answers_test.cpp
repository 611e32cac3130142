/*
 * Drives the answers screen as a user would, with commands, marks and dialogs, and judges it by
 * the queue rows, the files and the message boxes that result. The fixture registers one type
 * handled by a library and one handled by a script, whose results decide whether an answer stays,
 * is archived or is consumed. The later tests cut the processing short at file events or by
 * simulated power cuts, then let a second process make the next start, so that recovery has just
 * the disk to go by. In those tests handled.txt witnesses which handlers ran, and the .prc files
 * are notes of outcomes not yet carried out.
 */
#include "account/auxiliary_bases.h"
#include "account/move_notes.h"
#include "account/queue_bases.h"
#include "account/user.h"
#include "account/user_lock.h"
#include "contracts/letter_updates.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/uuencode.h"
#include "kernel/data/tables/database/database.h"
#include "kernel/data/taskfile/simple_task.h"
#include "modules/queuedesk/coding/key_choice.h"
#include "modules/queuedesk/processing/processing.h"
#include "modules/queuedesk/tests/screens_fixture.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/printing/pdf_capture.h"
#include "platform/records/tests/power_cuts.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/full_disk.h"
#include "tests/support/second_process.h"

#include <QApplication>

#include <filesystem>
#include <set>
#include <sstream>

namespace queuedesk {
namespace {

using account::Right;
using testing::HasSubstr;

constexpr int kLibraryType = 21;
constexpr int kScriptType = 23;

class Answers : public Screens {
protected:
    Answers()
    {
        // The numbers must agree with kLibraryType and kScriptType, as rows refer to a type by
        // number. PROC 4 stands for PROC4.APR, which a test has to write itself if the script is
        // to run.
        addType({{"TYPE", "21"}, {"TNAME", "BY_LIBRARY"}, {"MENU", "50"}, {"PDLL", "processing_library.dll"}});
        addType({{"TYPE", "23"}, {"TNAME", "BY_SCRIPT"}, {"MENU", "50"}, {"PROC", "4"}});
    }

    static test::Texts waiting(std::string_view column = "SOURCE") { return columnOf(column, QueueBase::Incoming); }
    static test::Texts archived() { return columnOf("SOURCE", QueueBase::IncomingArchive); }
    static int receipts() { return account::openRiBase()->getRecNum(); }

    /// As a move to the archive leaves it when it stops between its two rows.
    static void alsoArchive()
    {
        // Copies the row on which the incoming queue stands, so call it right after receiving the
        // answer. The archive's row is cleared first, because a copy by column name would leave
        // old values in columns that the queue lacks. The queue keeps its own row, which makes the
        // duplicate.
        account::QueryTable& archive = queue(QueueBase::IncomingArchive);
        account::QueueRow(archive).clear();
        archive.assignByName(queue(QueueBase::Incoming));
        ASSERT_TRUE(archive.insertRecord());
    }

    void processAll()
    {
        // Marks whatever the CODE entry shows, so rows must be received before the call.
        select("CODE");
        markAll();
        send(Command::Process);
    }
};

TEST_F(Answers, ViewingDecodesShowsAndMarksRead)
{
    receiveAnswer("a.ans", fromBank("accepted"));
    select("DECODE_UN");
    // Two dialogs are expected, in this order: Escape dismisses the one that Open brings up, and
    // the signer fills in the one for View.
    test::ModalScript script;
    script.then([](QWidget&) { test::pressKey(Qt::Key_Escape); }).then(signer("Бухгалтер"));

    send(Command::Open);
    EXPECT_THAT(boxes.errors, ElementsAre("Документ не раскодирован"));
    EXPECT_THAT(shown("READ"), ElementsAre("1"));

    send(Command::View);
    EXPECT_THAT(boxes.viewedFiles, ElementsAre("accepted"));
    EXPECT_THAT(waiting("READ"), ElementsAre("2"));
    // The entry lists what is still undecoded, so the row has left it, although it is still in the
    // queue as the line above shows.
    EXPECT_THAT(shown(), IsEmpty());
    EXPECT_EQ(receipts(), 1);
}

TEST_F(Answers, OnlyWhatWasShownOrPrintedIsRead)
{
    const printing::PdfCapture capture(folder.path("out.pdf"));
    receiveDecoded("a.ans", kPaymentAnswerType);
    receiveDecoded("b.ans", kPaymentAnswerType);
    select("CODE");
    // With no more than the right to sign, neither viewing nor printing may count as reading.
    setRights(Right::Sign);
    send(Command::View);
    send(Command::Print);

    setRights(Right::Administrator);
    // The row outlives its decoded file, so this View has nothing to show and must not mark the
    // answer read.
    std::filesystem::remove(folder.path(kReceive + "_b.ans"));
    send(Command::View);
    receiveAnswer("c.ans", "sealed");
    select("CODE");
    send(Command::Print);
    // Four attempts have failed by now: two for want of rights, one for a missing file and one on
    // an answer that is still sealed. No row is marked and no receipt is written.
    EXPECT_THAT(waiting("READ"), ElementsAre("1", "1", "1"));
    EXPECT_EQ(receipts(), 0);

    // Of the three marked answers just a.ans can be printed: b.ans has lost its decoded file and
    // c.ans is not decoded. The batch still prints the first and marks it alone.
    markAll();
    send(Command::Print);
    EXPECT_THAT(waiting("READ"), ElementsAre("2", "1", "1"));
    EXPECT_EQ(receipts(), 1);
}

TEST_F(Answers, RememberedKeyDecodesEverythingOnEntryWhenAskedTo)
{
    receiveAnswer("a.ans", fromBank("one"));
    receiveAnswer("b.ans", fromBank("two"));
    // First visit: the setting is on, but no key is remembered.
    setSetting("AUTO_CODE", "AUTO_UNPACK", "1");
    select("CODE");
    leave();

    // Second visit: a key is remembered, but the setting is off. Neither condition is enough
    // alone, so DEST is still empty for both rows afterwards.
    keyMemory().remembered = {kDirector, kPassword};
    setSetting("AUTO_CODE", "AUTO_UNPACK", "0");
    select("CODE");
    leave();
    EXPECT_THAT(waiting("DEST"), ElementsAre("", ""));

    setSetting("AUTO_CODE", "AUTO_UNPACK", "1");
    // With both conditions met, entering the screen decodes both answers without a command. The
    // decoded file takes the source name with an underscore before it, so a.ans gives _a.ans.
    select("CODE");
    EXPECT_THAT(shown("DEST"), ElementsAre("_a.ans", "_b.ans"));
    EXPECT_EQ(folder.read(kReceive + "_b.ans"), "two");
}

TEST_F(Answers, ResultOfTheHandlerDecidesTheFateOfRowAndFiles)
{
    // Kept leaves the row in the queue, Archived moves the row but leaves its files, and Consumed
    // removes the row and both files.
    enum Fate { Kept, Archived, Consumed };
    // The same number means different things to the two kinds of handler: 0 archives for a library
    // but keeps for a script, and 2 the other way round. A library result of 7 is treated like 0.
    // Type 99, which this fixture does not register, is archived as well.
    const struct {
        int type;
        int result;
        Fate fate;
    } cases[] = {
        {kLibraryType, 0, Archived}, {kLibraryType, 1, Consumed},
        {kLibraryType, 2, Kept},     {kLibraryType, 7, Archived},
        {kScriptType, 0, Kept},      {kScriptType, 1, Consumed},
        {kScriptType, 2, Archived},  {kPaymentAnswerType, 0, Archived},
        {99, 0, Archived},
    };
    // The script picks its result by the id, which is the file name without its extension:
    // 23-1.ans gives 23-1 and so 1, while 23-0.ans falls through to 0. It sets its message on each
    // run, whatever it returns.
    writeScript(kData + "PROC4.APR", R"(
        int main(int kind, string file, string id, string &message)
        {
            message = "Тип " + kind + ", файл " + file;
            if (id == "23-1") return 1;
            if (id == "23-2") return 2;
            return 0;
        })");
    const auto nameOf = [](const auto& each) { return formatText("%d-%d.ans", each.type, each.result); };
    for (const auto& each : cases)
        receiveDecoded(nameOf(each), each.type, std::to_string(each.result));

    processAll();
    for (const auto& each : cases) {
        const std::string name = nameOf(each);
        // The count is compared with a truth value, that is with 0 or 1, so a row that appears
        // twice fails as surely as one that is missing.
        EXPECT_EQ(std::ranges::count(waiting(), name), each.fate == Kept) << name;
        EXPECT_EQ(std::ranges::count(archived(), name), each.fate == Archived) << name;
        EXPECT_EQ(folder.exists(kReceive + name), each.fate != Consumed) << name;
        EXPECT_EQ(folder.exists(kReceive + "_" + name), each.fate != Consumed) << name;
    }
    // The script set a message for its three answers, but just the one it kept has it shown.
    EXPECT_THAT(boxes.errors, ElementsAre("Тип 23, файл _23-0.ans"));
    EXPECT_THAT(boxes.messages, ElementsAre("Обработанные документы перенесены в архив или возвращены на подпись"));
    // The two rows left are 21-2.ans and 23-0.ans.
    EXPECT_EQ(shown().size(), 2U);
}

TEST_F(Answers, DocumentThatCannotBeHandedOverStays)
{
    // Each type fails in its own way: 25 names a library that is absent, 27 has neither a library
    // nor a script, and the script of 29 divides by kind - 29, which is zero. Type 23 joins them
    // because this test does not write PROC4.APR, and a.ans because it is not decoded.
    addType({{"TYPE", "25"}, {"TNAME", "LOST"}, {"MENU", "50"}, {"PDLL", "absent.dll"}});
    addType({{"TYPE", "27"}, {"TNAME", "SPECIAL"}});
    addType({{"TYPE", "29"}, {"TNAME", "FAILING"}, {"PROC", "5"}});
    writeScript(kData + "PROC5.APR", "int main(int kind, string a, string b, string &c) { return 2 / (kind - 29); }");
    receiveAnswer("a.ans", "sealed");
    for (const int type : {25, 27, kScriptType, 29})
        receiveDecoded(formatText("%d.ans", type), type);

    processAll();
    // One error for each answer, in the order of the queue, shows that a failure does not stop
    // those after it.
    EXPECT_THAT(boxes.errors, ElementsAre("Документ не раскодирован!", "Не найдена функция PROC обработки",
                                          "Документ может быть обработан только спец. модулем", HasSubstr("PROC4.APR'"),
                                          testing::Not(IsEmpty())));
    EXPECT_EQ(waiting().size(), 5U);
    EXPECT_THAT(boxes.messages, IsEmpty());
}

TEST_F(Answers, NameFromTheBankCannotLeaveTheReceiveFolder)
{
    // Both columns name a file, so each is tried on a row of its own while the other keeps its
    // proper name.
    for (const char* column : {"SOURCE", "DEST"}) {
        // Result 1 would consume the answer and delete the files it names. If the altered name
        // were followed out of the folder, the user's zbr.ini would be lost.
        receiveDecoded(std::string(column) + ".a", kLibraryType, "1");
        // The queue still stands on the row just received, so the new name goes into that one.
        queue(QueueBase::Incoming).row().setText(column, "..\\zbr.ini");
        ASSERT_TRUE(queue(QueueBase::Incoming).updateRecord());
    }
    processAll();
    EXPECT_THAT(boxes.errors,
                testing::AllOf(testing::SizeIs(2), testing::Each("Недопустимое имя файла '..\\zbr.ini'")));
    EXPECT_TRUE(folder.exists(kUser + "zbr.ini"));
    EXPECT_EQ(waiting().size(), 2U);
}

TEST_F(Answers, RowStaysWhenTheArchiveCannotTakeIt)
{
    // Fills the archive beforehand, so that its present size can serve as the limit and a fourth
    // row would exceed it.
    for (const char* name : {"a.ans", "b.ans", "c.ans"})
        queueDocument(kPaymentAnswerType, name, {}, QueueBase::IncomingArchive);
    receiveDecoded("d.ans", kPaymentAnswerType);
    select("CODE");
    {
        // Room for deleting the queue's only row, but not for a fourth one in the archive.
        const test::FullDisk full(folder.read(kUser + "arch1_in.dbf").size());
        send(Command::Process);
    }
    // The row may leave the queue after the archive has taken it and not before. A failed insert
    // therefore leaves it here, with one error and no message of success.
    EXPECT_THAT(shown("SOURCE"), ElementsAre("d.ans"));
    EXPECT_EQ(archived().size(), 3U);
    EXPECT_EQ(boxes.errors.size(), 1U);
    EXPECT_THAT(boxes.messages, IsEmpty());
}

TEST_F(Answers, ProcessingWaitsForOtherWorkstations)
{
    share();
    receiveDecoded("a.ans", kPaymentAnswerType);
    // The peer takes both locks before its first signal, then gives them up one at a time, so that
    // each Process below meets a different obstacle.
    test::SecondProcess other([this](test::Peer& test) {
        logIn();
        const bool locked =
            account::lockUserMode(account::LockSlot::Processing) && queue(QueueBase::IncomingArchive).lockWrite();
        test.signal();
        test.await();
        // Releases the processing lock alone. The archive stays locked, which is what the second
        // attempt runs into.
        account::unlockUserMode(account::LockSlot::Processing);
        test.signal();
        test.await();
        return locked;
    });
    select("CODE");
    ASSERT_TRUE(other.await());
    send(Command::Process);
    other.signal();
    ASSERT_TRUE(other.await());
    send(Command::Process);
    EXPECT_THAT(boxes.errors, ElementsAre("Извините, но в данный момент документы обрабатываются другим пользователем",
                                          "Архив занят другим пользователем"));
    // Also confirms that the peer did get both locks, without which the refusals above would prove
    // nothing. With the peer gone, the third attempt succeeds.
    EXPECT_TRUE(other.finish());

    send(Command::Process);
    EXPECT_THAT(archived(), ElementsAre("a.ans"));
}

TEST_F(Answers, ListedTypesAreProcessedOnLeavingAndAtExit)
{
    addType({{"TYPE", "27"}, {"TNAME", "SPECIAL"}});
    // Type 99 is left out of the list, and 27 is listed although nothing can process it, so that
    // both reasons for staying are covered.
    writeText(kUser + "autoproc.ini", "[AutoProc]\nType = 17\n[AutoProc]\nType = 21\n[AutoProc]\nType = 27\n");
    setSetting("Interface", "autoProcMenu", "1");
    receiveDecoded("kept.ans", kLibraryType, "2");
    receiveDecoded("eaten.ans", kLibraryType, "1");
    receiveDecoded("filed.ans", kPaymentAnswerType);
    receiveDecoded("other.ans", 99);
    receiveDecoded("special.ans", 27);
    receiveAnswer("sealed.ans", "sealed");

    select("CODE");
    // CODE and DECODE_UN are entries of the same screen. Going from one to the other is not
    // leaving it, so the six rows are untouched.
    select("DECODE_UN");
    EXPECT_EQ(waiting().size(), 6U);
    // The archive is another screen, so this is what sets off the processing, and its result is
    // already there when the archive is shown.
    select("ARCH_IN");
    EXPECT_THAT(shown("SOURCE"), ElementsAre("filed.ans"));
    // kept.ans stays by its handler's result, other.ans because its type is not listed,
    // special.ans for want of a handler and sealed.ans because it is not decoded. Unlike
    // processing by hand, this raises no error for them, as the check at the end confirms.
    EXPECT_THAT(waiting(), ElementsAre("kept.ans", "other.ans", "special.ans", "sealed.ans"));
    EXPECT_FALSE(folder.exists(kReceive + "_eaten.ans"));
    EXPECT_THAT(boxes.waits, ElementsAre("Автоматическая обработка"));
    EXPECT_FALSE(boxes.waiting);

    leave();
    // Arrives after the screen was left, so nothing but the exit can process it.
    receiveDecoded("late.ans", kPaymentAnswerType);
    const contracts::ModuleEntry& answers = shell->entries.at("CODE");
    EXPECT_TRUE(answers.canClose(answers));
    EXPECT_EQ(archived().size(), 1U);
    // Processing at exit has a setting of its own: with autoProcMenu alone, the exit above left
    // late.ans in the queue.
    setSetting("Interface", "autoProc", "1");
    EXPECT_TRUE(answers.canClose(answers));
    EXPECT_THAT(archived(), ElementsAre("filed.ans", "late.ans"));
    EXPECT_THAT(boxes.errors, IsEmpty());

    // Both settings are on now, so leaving the screen and closing the program would each process.
    // A single waiting box shows that the exit does not repeat what leaving has just done.
    boxes.clear();
    select("CODE");
    leave();
    EXPECT_TRUE(answers.canClose(answers));
    EXPECT_EQ(boxes.waits.size(), 1U) << "an exit from this very screen processes once";
}

TEST_F(Answers, AnAnswerThatACrashLeftInItsArchiveTooIsNotProcessedAgainNorLosesItsFiles)
{
    // Result 0 would archive the answer, where its row already stands. Processing must end with
    // one archived row and an empty queue.
    receiveDecoded("a.ans", kLibraryType, "0");
    alsoArchive();
    select("CODE");
    send(Command::Process);
    EXPECT_THAT(archived(), ElementsAre("a.ans"));
    EXPECT_THAT(waiting(), IsEmpty());

    // The same duplicate, now removed by Delete. The archived row still names the files, so
    // deleting the queue's row must not take them along.
    receiveDecoded("b.ans", kLibraryType, "0");
    alsoArchive();
    // Entering the screen again makes it show the row that was added behind its back.
    leave();
    select("CODE");
    boxes.answers = {1};
    send(Command::Delete);
    EXPECT_THAT(waiting(), IsEmpty());
    EXPECT_THAT(archived(), ElementsAre("a.ans", "b.ans"));
    // Both the received and the decoded file of each answer must survive, since the archive refers
    // to them.
    for (const char* name : {"a.ans", "_a.ans", "b.ans", "_b.ans"})
        EXPECT_TRUE(folder.exists(kReceive + name)) << name;
}

// The handler's effect is there once after every stop, whatever its outcome, and so is the outcome.
TEST_F(Answers, ProcessingThatStopsAnywhereArchivesTheAnswerOnce)
{
    writeText(kUser + "autoproc.ini", "[AutoProc]\nType = 21\n");
    // The text is the result that the library's handler returns: 0 archives, 1 consumes and 2
    // keeps.
    const struct {
        const char* result;
        test::Texts waiting, archived;
        bool filesStay;
    } outcomes[] = {
        {"0", {}, {"a.ans"}, true},
        {"1", {}, {}, false},
        {"2", {"a.ans"}, {}, true},
    };
    for (const auto& outcome : outcomes) {
        SCOPED_TRACE(outcome.result);
        const int points = test::runAtEachKillPoint({
            .prepare =
                [&] {
                    logIn();
                    for (const QueueBase base : {QueueBase::Incoming, QueueBase::IncomingArchive}) {
                        // Starts from the first row after each deletion, because the row stood on
                        // is gone by then.
                        for (bool on = queue(base).getFirst(); on; on = queue(base).getFirst())
                            ASSERT_TRUE(queue(base).deleteRecord());
                    }
                    // Notes and traces of the previous round would be taken for this round's own,
                    // so they go before the answer is received again.
                    for (const char* mask : {"*.mov", "*.prc", "handled.txt"}) {
                        for (const auto& note : platform::listFolder(folder.path(kUser), mask))
                            platform::removeFile(folder.path(kUser + note.name));
                    }
                    receiveDecoded("a.ans", kLibraryType, outcome.result);
                },
            .run =
                [&](int killAt) {
                    logIn();
                    // Armed after logging in, so that the points counted belong to the processing
                    // and not to the start.
                    test::dieAtFileEvent(killAt);
                    processAutomatically();
                    return true;
                },
            .check =
                [&](bool) {
                    // A separate process holds nothing in memory from the interrupted run, as
                    // after a real restart. Interrupted moves are settled before processing, so
                    // that an answer half way to the archive is not met as a new one.
                    test::SecondProcess next([&](test::Peer&) {
                        logIn();
                        account::settleMoves();
                        processAutomatically();
                        EXPECT_EQ(waiting(), outcome.waiting);
                        EXPECT_EQ(archived(), outcome.archived);
                        // A stop between a consumed answer's row and its files leaves files that no row names.
                        if (outcome.filesStay) {
                            EXPECT_TRUE(folder.exists(kReceive + "a.ans") && folder.exists(kReceive + "_a.ans"));
                        }
                        // Holds for the three outcomes: a missing line would mean that the
                        // handler's effect was lost, a second one that it was doubled.
                        EXPECT_EQ(readText(kUser + "handled.txt"), "a.ans\n");
                        return true;
                    });
                    EXPECT_TRUE(next.finish());
                },
        });
        // Guards against passing for nothing, as a run that met no file events would have checked
        // no interruption.
        EXPECT_GT(points, 1);
    }
}

// By hand as unasked: a note of the handler's outcome is carried out without the handler, and an answer without one
// has its handler run, however often it ran before.
TEST_F(Answers, ProcessingByHandFinishesWhatTheNoteOfAnOutcomeSays)
{
    // Writes a note as an interrupted processing leaves it: source, decoded file, id and outcome,
    // one to a line. For filed.ans that is filed.ans, _filed.ans, filed and archive.
    const auto noteOf = [this](const std::string& name, std::string_view outcome) {
        folder.write(kUser + name + ".prc",
                     name + "\n_" + name + "\n" + name.substr(0, name.find('.')) + "\n" + std::string(outcome));
    };
    receiveDecoded("kept.ans", kLibraryType, "2");
    // The handler would keep this answer, as its result is 2. That it ends in the archive shows
    // that the note was followed and the handler not asked. eaten.ans below works the same way
    // with consume.
    receiveDecoded("filed.ans", kLibraryType, "2");
    noteOf("filed.ans", "archive\n");
    receiveDecoded("eaten.ans", kLibraryType, "2");
    noteOf("eaten.ans", "consume\n");
    // Has no note, though handled.txt already names it. Its handler must therefore decide again,
    // and its result 0 archives it.
    receiveDecoded("again.ans", kLibraryType, "0");
    folder.write(kUser + "handled.txt", "again.ans\n");

    processAll();

    EXPECT_THAT(waiting(), ElementsAre("kept.ans"));
    EXPECT_THAT(archived(), ElementsAre("filed.ans", "again.ans"));
    EXPECT_FALSE(folder.exists(kReceive + "_eaten.ans"));
    // Neither filed.ans nor eaten.ans is named, so their handlers did not run, and again.ans is
    // still there just once.
    EXPECT_EQ(readText(kUser + "handled.txt"), "again.ans\nkept.ans\n");
    EXPECT_THAT(platform::listFolder(folder.path(kUser), "*.prc"), IsEmpty());
}

// What a power cut at any call of the processing leaves on the disk, as each way of losing what was not synced has it:
// the next start archives the answer once, and its handler has run once or not at all.
TEST_F(Answers, APowerCutAnywhereInTheProcessingArchivesTheAnswerOnce)
{
    writeText(kUser + "autoproc.ini", "[AutoProc]\nType = 21\n");
    logIn();
    receiveDecoded("a.ans", kLibraryType, "0");
    const std::size_t calls = records::test::atEachPowerCut(
        folder.path(),
        [] {
            // User, bases and database are closed together, so that no open file carries over into
            // the files laid out for another cut.
            account::closeUser();
            account::closeAllBase();
            core::closeDataBase();
        },
        [&] {
            logIn();
            processAutomatically();
        },
        [&](const std::string& where) {
            test::SecondProcess next([&](test::Peer&) {
                logIn();
                account::settleMoves();
                // Checked before anything is processed: settling the moves alone must bring the
                // answer back to one row, in either the queue or the archive.
                EXPECT_EQ(waiting().size() + archived().size(), 1U) << where;
                processAutomatically();
                EXPECT_THAT(waiting(), IsEmpty()) << where;
                EXPECT_THAT(archived(), ElementsAre("a.ans")) << where;
                EXPECT_TRUE(folder.exists(kReceive + "a.ans") && folder.exists(kReceive + "_a.ans")) << where;
                // An empty text is accepted here, unlike after a plain stop, because a power cut
                // may also lose what the handler wrote. A second line is still a failure.
                EXPECT_THAT(readText(kUser + "handled.txt"), testing::AnyOf("", "a.ans\n")) << where;
                return true;
            });
            EXPECT_TRUE(next.finish()) << where;
        });
    EXPECT_GT(calls, 5U);
}

/// The answers that a user selects and processes: one that its handler keeps, one that it consumes, one that it files,
/// and a letter from the bank whose processing installs an update script, which takes one record out of t.ini each time
/// it runs at a start.
class SelectedAnswers : public Answers {
protected:
    static constexpr int kLetterType = 31;

    SelectedAnswers()
    {
        addType({{"TYPE", "31"}, {"TNAME", "PostMessage"}, {"MENU", "50"}, {"PDLL", "letterdesk.dll"}});
        // The next start processes what is left through the same steps as the user would.
        writeText(kUser + "autoproc.ini", "[AutoProc]\nType = 21\n[AutoProc]\nType = 31\n");
        // Builds the letter in two parts: a header that names the files, and their encoded
        // contents in the same order. The header grows to @+bank, then a line for a.upg and one
        // for drop.ini, and is closed by a semicolon before the blocks follow.
        core::MemoryDevice blocks;
        std::string header = "@+bank\n";
        for (const auto& [name, content] : {
                 std::pair<std::string, std::string>{"a.upg",
                                                     "UPGRADE-SCRIPT \"t\"\r\nDATA\\t.ini - DATA\\drop.ini (S:K)\r\n"},
                 {"drop.ini", "[S]\r\nK = 1\r\n"},
             }) {
            header += "#" + name + " 8\n";
            EXPECT_TRUE(core::uu_encodeBytes(blocks, content, name));
        }
        letter_ = header + ";\n" + blocks.bytes();
    }

    /// The four answers, decoded and selected on the answers screen of a program started afresh.
    void prepare()
    {
        // The screen and shell of the previous round go before the new log-in, so that nothing
        // shown still refers to the old state.
        leave();
        shell.reset();
        logIn();
        for (const QueueBase base : {QueueBase::Incoming, QueueBase::IncomingArchive}) {
            for (bool on = queue(base).getFirst(); on; on = queue(base).getFirst())
                ASSERT_TRUE(queue(base).deleteRecord());
        }
        for (const std::string& place : {kUser, kReceive, kData}) {
            // Covers what processing, installing and moving may have left in the three folders, so
            // that each round begins from the same files.
            for (const char* mask : {"*.mov", "*.prc", "handled.txt", "*.ans", "u*.jnl", "u*.n*", "u*.o*", "*.upg",
                                     "*.started", "drop.ini"}) {
                for (const auto& file : platform::listFolder(folder.path(place), mask))
                    platform::removeFile(folder.path(place + file.name));
            }
        }
        // Three equal records make the runs of the update script countable: one run leaves 2, and
        // a second would leave 1.
        writeText(kData + "t.ini", "[S]\nK = 1\n[S]\nK = 1\n[S]\nK = 1\n");
        receiveDecoded("kept.ans", kLibraryType, "2");
        receiveDecoded("eaten.ans", kLibraryType, "1");
        receiveDecoded("filed.ans", kLibraryType, "0");
        receiveDecoded("letter.ans", kLetterType);
        // Puts the real letter in place of the decoded text. The row records the length of that
        // file, so it is brought into line while the queue still stands on it.
        folder.write(kReceive + "_letter.ans", letter_);
        account::QueueRow(queue(QueueBase::Incoming)).setDestLength(std::ssize(letter_));
        ASSERT_TRUE(queue(QueueBase::Incoming).updateRecord());
        // Selected last, when the four rows are in the queue, so that marking reaches them all.
        select("CODE");
        markAll();
    }

    /// A forked process has none of the painter's threads, so it must paint nothing.
    static void paintNothing()
    {
        for (QWidget* window : QApplication::topLevelWidgets())
            window->hide();
    }

    /// As another workstation that shares the screen's memory but not its files.
    static void takeOverTheScreen()
    {
        paintNothing();
        // Goes through the bases by number up to Auxiliary. A forked process inherits the parent's
        // open files, and using them would disturb the parent, so they are closed and the one that
        // the list needs is opened afresh.
        for (int base = 0; base <= static_cast<int>(QueueBase::Auxiliary); ++base)
            account::closeBase(QueueBase{base});
        account::closeArchBase();
        account::closeRiBase();
        ASSERT_TRUE(account::openBase(QueueBase::Incoming));
    }

    /// The next start, as the program makes it: it settles the installs cut short, runs the update scripts and settles
    /// the moves cut short.
    void startAfresh()
    {
        paintNothing();
        logIn();
        (*core::getFunction(contracts::kLetterLibrary, contracts::kSettleUpdates))();
        runUpdateScripts();
        account::settleMoves();
    }

    static void runUpdateScripts()
    {
        (*core::getFunction(contracts::kSettingsLibrary, contracts::kSilentUpdate))("", "");
    }

    static int records() { return core::readTask(account::remakePath(kData + "t.ini")).section("S").getCount(); }

    /// The answers whose handler has run, in the order it ran.
    [[nodiscard]] test::Texts handled() const
    {
        test::Texts names;
        // A file that is absent reads as empty, which gives no names: no handler has left a trace
        // yet.
        std::istringstream lines(platform::readFile(folder.path(kUser + "handled.txt")).value_or(""));
        for (std::string name; std::getline(lines, name);)
            names.push_back(name);
        return names;
    }

    /// Nowhere twice, and every archived answer with its files.
    void expectEachOnceAtMost(const std::string& when)
    {
        const test::Texts queued = waiting();
        const test::Texts filed = archived();
        for (const char* name : {"kept.ans", "eaten.ans", "filed.ans", "letter.ans"}) {
            // At most one and not exactly one, because a consumed answer is rightly in neither
            // place.
            EXPECT_LE(std::ranges::count(queued, name) + std::ranges::count(filed, name), 1) << name << when;
            if (std::ranges::count(filed, name)) {
                EXPECT_TRUE(folder.exists(kReceive + name) && folder.exists(kReceive + "_" + name)) << name << when;
            }
        }
        const test::Texts ran = handled();
        // A set drops repeated names, so it is smaller than the list as soon as one handler has
        // left its trace twice.
        EXPECT_EQ(std::set<std::string>(ran.begin(), ran.end()).size(), ran.size()) << when;
        // Of the three records, one may be gone by now or none, depending on whether the script
        // has run. Fewer than two means that it ran again.
        EXPECT_GE(records(), 2) << when;
    }

    std::string letter_;
};

// Processing stopped at any write, rename or deletion, then the next start and the processing again: each handler's
// effect is there once, and each answer where its handler put it, once, with its files.
TEST_F(SelectedAnswers, ProcessingTheSelectedAnswersThatStopsAnywhereTakesEffectOnce)
{
    const int points = test::runAtEachKillPoint({
        .prepare = [&] { prepare(); },
        .run =
            [&](int killAt) {
                // Comes before the fault is armed, so that closing and reopening the bases does
                // not count among the points of the processing.
                takeOverTheScreen();
                test::dieAtFileEvent(killAt);
                processSelected(list());
                // Reached when the processing outlives killAt. The fault is lifted before the
                // results are read, and the whole outcome is then checked without any recovery.
                test::clearFileFaults();
                EXPECT_EQ(waiting(), test::Texts{"kept.ans"});
                EXPECT_THAT(archived(), testing::UnorderedElementsAre("filed.ans", "letter.ans"));
                return true;
            },
        .check =
            [&](bool) {
                test::SecondProcess next([&](test::Peer&) {
                    startAfresh();
                    // Checked twice, since the start must not double anything by itself, even
                    // before the remaining answers are processed.
                    expectEachOnceAtMost(", after the start");
                    processAutomatically();
                    // What the processing installed runs at the start after it.
                    runUpdateScripts();
                    expectEachOnceAtMost(", after the processing");

                    // The order is that of the queue. The letter is missing because another
                    // library handles it, whose effect is counted in t.ini instead.
                    EXPECT_EQ(handled(), (test::Texts{"kept.ans", "eaten.ans", "filed.ans"}));
                    // Three records less the one that a single run of the script removes.
                    EXPECT_EQ(records(), 2);
                    EXPECT_EQ(readText(kData + "drop.ini"), "[S]\nK = 1\n");
                    EXPECT_FALSE(folder.exists(kData + "a.upg"));
                    const test::Texts queued = waiting();
                    const test::Texts filed = archived();
                    EXPECT_EQ(std::ranges::count(queued, "kept.ans"), 1);
                    EXPECT_EQ(std::ranges::count(filed, "filed.ans"), 1);
                    EXPECT_EQ(std::ranges::count(queued, "eaten.ans") + std::ranges::count(filed, "eaten.ans"), 0);
                    // A letter whose updates were installed before its outcome was noted is one whose updates are in
                    // already, as after a quick view: it stays among the answers.
                    EXPECT_EQ(std::ranges::count(queued, "letter.ans") + std::ranges::count(filed, "letter.ans"), 1);
                    // No note of an outcome and no note of a move may be left over, or a later
                    // start would act on it again.
                    EXPECT_THAT(platform::listFolder(folder.path(kUser), "*.prc"), IsEmpty());
                    EXPECT_THAT(platform::listFolder(folder.path(kUser), "*.mov"), IsEmpty());
                    return true;
                });
                EXPECT_TRUE(next.finish());
            },
    });
    // Four answers with their moves, deletions and installed files make many file events, so a low
    // count would mean that the processing was hardly exercised.
    EXPECT_GT(points, 20);
}

}  // namespace
}  // namespace queuedesk
