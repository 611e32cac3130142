/*
 * Calls the module's exports as the lists and the shell would and checks files, queue rows and
 * message boxes afterwards. Letters covers single calls: viewing, processing, filtering, printing
 * and saving. LetterUpdates installs a letter with a script and two data files, and disturbs the
 * install with stops, failed writes, power cuts, a held file or a second process. Its tests reset
 * the data with prepare(), disturb a run, go through restart(), which settles installs and runs
 * scripts, and judge the end with expectInstalledOnce(), where the records left in t.ini show how
 * often the script ran.
 */
#include "account/journal/journal.h"
#include "account/queue_bases.h"
#include "account/user.h"
#include "contracts/document_type.h"
#include "contracts/letter_updates.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/memory_device.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/io/uuencode.h"
#include "kernel/data/tables/database/database.h"
#include "kernel/data/tables/filters/log_filter.h"
#include "kernel/data/taskfile/simple_task.h"
#include "modules/letterdesk/draft.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/stable_hash.h"
#include "platform/records/tests/power_cuts.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/full_disk.h"
#include "tests/support/second_process.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <unordered_map>

namespace letterdesk {
namespace {

using account::QueueBase;
using contracts::ProcessResult;
using core::LogCode;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr int kLetterType = 2;

/// Holds "abc".
std::string block(const std::string& name)
{
    // In uuencoding the first character of a data line gives its byte count: '#' is 35, and 35 -
    // 32 = 3. The line with the backtick has length zero and closes the data before "end".
    return "begin 755 " + name + "\n#86)C\n`\nend\n";
}

class Letters : public testing::Test, protected test::UserFolder {
protected:
    // The type has to exist before a test queues anything; its number is that of kLetterType.
    Letters() { addType({{"TYPE", "2"}, {"TNAME", "PostMessage"}, {"STAT", "2"}}); }

    template <class Signature>
    static Signature& hook(core::Export<Signature> contract)
    {
        return *core::getFunction("letterdesk.dll", contract);
    }

    /// As decoding leaves it.
    void receive(const std::string& utf8, QueueBase base = QueueBase::Incoming)
    {
        // Leaves table on the new row and path at its file, which process() and quickView() then
        // use. The setters change only the row in memory, so a test that logs in again or starts
        // another process must call updateRecord() first.
        table = &queue(base);
        const std::string dest = '_' + queueDocument(kLetterType, "sealed", "", base);
        path = writeText(kReceive + dest, utf8);
        table->row().setDest(dest);
        // A nonzero length is part of what lets updates install; a test below sets it to 0 and
        // expects nothing to be installed.
        table->row().setDestLength(std::ssize(utf8));
    }

    ProcessResult process() { return hook(contracts::kProcDoc)(*table); }

    test::Texts quickView(bool received = true)
    {
        test::Texts lines;
        hook(contracts::kQuickView)(*table, path, received, 1,
                                    [&](std::string_view line) { lines.push_back(platform::toUtf8(line)); });
        return lines;
    }

    // Tries both ways of installing, the quick view and the processing, and expects neither to
    // leave a trace. It relies on a.upg still holding "old".
    void expectNothingInstalled()
    {
        const auto before = platform::readFile(path);
        const auto filesIn = [](const char* place) { return platform::listFolder(account::remakePath(place)).size(); };
        // The parent of DATA is counted too, so a file that a name with ".." put outside the
        // folder would be noticed.
        const auto files = std::pair(filesIn("DATA"), filesIn("DATA\\.."));
        boxes.clear();
        quickView();
        EXPECT_EQ(process(), ProcessResult::Keep);
        // The one box comes from process(), because the quick view reports its complaint as a
        // line.
        EXPECT_EQ(boxes.errors.size(), 1);
        EXPECT_EQ(platform::readFile(path), before);
        EXPECT_EQ(std::pair(filesIn("DATA"), filesIn("DATA\\..")), files);
        EXPECT_EQ(readText(kData + "a.upg"), "old");
    }

    const std::string update = "@+bank\n#a.upg 8\n;\n" + block("a.upg");
    // This initializer writes the file, so every test of the fixture starts with an a.upg holding
    // "old". LetterUpdates removes it again in prepare().
    const std::string installed = writeText(kData + "a.upg", "old");
    account::QueryTable* table = nullptr;
    std::string path;
};

TEST_F(Letters, SignedUpdatesAreInstalledOnce)
{
    receive("@+bank\n#a.upg 8\n#USERS\\b.ini 8\n;\n" + block("a.upg") + block("b.ini"));
    EXPECT_EQ(process(), ProcessResult::Archive);
    EXPECT_EQ(readText(kData + "a.upg"), "abc");
    EXPECT_EQ(readText(kData + "USERS/b.ini"), "abc");
    // Installing rewrites each '#' of an update line to '^' in the stored letter. That mark is
    // what makes the second process() below keep the row and leave a.upg alone.
    EXPECT_THAT(*platform::readFile(path), testing::StartsWith("@+bank\r\n^a.upg 8\r\n^USERS\\b.ini 8\r\n;"));

    writeText(kData + "a.upg", "old");
    EXPECT_EQ(process(), ProcessResult::Keep);
    EXPECT_EQ(readText(kData + "a.upg"), "old");

    // A new unmarked letter installs through the quick view alone, without process().
    receive(update);
    quickView();
    EXPECT_EQ(readText(kData + "a.upg"), "abc");
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(Letters, HostileAndDamagedLettersInstallNothing)
{
    // The first update is sound in every one of these letters, so an a.upg that changed would show
    // that files were placed before the whole letter had been checked.
    const auto second = [](const std::string& name) {
        return "@+bank\n#a.upg 8\n#" + name + " 8\n;\n" + block("a.upg") + block("b.upg");
    };
    // Besides names that lead out of the folder, the list has text appended after the blocks, a
    // sender line with '-' in place of '+', a header without its closing ';', an update without a
    // block, and a last block that lost the 4 characters of "end\n".
    for (const std::string& text : {
             update + "\n\n  ***         На данном документе отсутствовала подпись банка         ***\n  *****\n",
             "@-" + update.substr(2),
             "@+bank\n#a.upg 8\n" + block("a.upg"),
             second("..\\b.upg"),
             second("USERS/../../b.upg"),
             second("?2E?2E\\b.upg"),
             second("\\b.upg"),
             second("C:\\b.upg"),
             second("missing.upg"),
             second("b.upg").substr(0, second("b.upg").size() - 4),
         }) {
        SCOPED_TRACE(text);
        receive(text);
        expectNothingInstalled();
    }
}

TEST_F(Letters, OnlyADecodedRowOfTheIncomingQueueIsTrusted)
{
    // Each case starts from a letter that would install and changes one thing about its row: the
    // decoded length, a source equal to the destination, or the queue it lies in.
    receive(update);
    table->row().setDestLength(0);
    expectNothingInstalled();

    receive(update);
    table->row().setSource(table->row().dest());
    expectNothingInstalled();

    receive(update, QueueBase::IncomingArchive);
    expectNothingInstalled();
}

TEST_F(Letters, FailedSaveKeepsTheStoredLetter)
{
    // The header lists "gone" but no block follows for it, so the draft opens and the save fails
    // only when compose() asks for its content.
    const std::string name = queueDocument(kLetterType, "@-bank\n*letter.msg 0\n#gone 0\n;\n" + block("letter.msg"));
    const std::string stored = readText(kSend + name);
    auto draft = Draft::open(kLetterType, account::getSendPath() + name, {});
    ASSERT_TRUE(draft);
    EXPECT_FALSE(saveAndQueue(*draft));

    // Without the unreadable attachment the save gets as far as writing, where 100,000 characters
    // of body meet the full disk.
    draft->attachments.clear();
    draft->body.assign(100'000, 'x');
    {
        const test::FullDisk full(1000);
        EXPECT_FALSE(saveAndQueue(*draft));
    }
    // One message for each failed save, in order: the first from compose(), the second from the
    // queue.
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка записи файла gone", HasSubstr("Ошибка сохранения запроса")));
    EXPECT_EQ(readText(kSend + name), stored);

    // The disk limit ended with its scope. The draft's comment is empty, so this setting is used,
    // and the single COMMENT value shows that the save reused the letter's row and added no second
    // one.
    setSetting("Interface", "PostComm", "usual");
    EXPECT_TRUE(saveAndQueue(*draft));
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("usual"));
}

TEST_F(Letters, QuickViewRepeatsTheSummaryForEachRecipient)
{
    receive("@-a\n@-b\n#счет.pdf 0\n;Тема\n");
    const test::Texts lines = quickView(false);
    // Six lines for each of the two recipients: the heading, the recipients, the comment, an empty
    // line, the attachment title and one file name.
    ASSERT_EQ(lines.size(), 12);
    EXPECT_THAT(std::span(lines).first(7),
                ElementsAre("Письмо для a", "~4   Кому: ~F (a); (b)", "~4 Комментарий ~F: Тема", "",
                            "~4 Присоединенные файлы ~F:", "~2      счет.pdf", "Письмо для b"));
    path += 'x';
    EXPECT_THAT(quickView(), ElementsAre(HasSubstr("~K Файл не найден")));
}

TEST_F(Letters, FilterPassesWhenAnyAddressDoes)
{
    // Two recipients, so a condition passes if either satisfies it. "Less than bank" fails for
    // both, as "bank" is equal and "loan.desk" greater, while "AN-DE" is found in "loan.desk"
    // because both sides are stripped before the search.
    receive("@-bank\n@-loan.desk\n;\n");
    const struct {
        const char* field;
        LogCode code;
        const char* value;
        bool passes;
    } cases[] = {
        {"out", LogCode::Flag, "", true},
        {"in", LogCode::Flag, "", false},
        {"in", LogCode::NotEqual, "", true},
        {"address", LogCode::Equal, "loan.desk", true},
        {"address", LogCode::Less, "bank", false},
        {"address", LogCode::Greater, "bank", true},
        {"address", LogCode::Contains, "AN-DE", true},
        {"address", LogCode::Contains, "cash", false},
    };
    for (const auto& [field, code, value, passes] : cases) {
        core::LogFilter filter;
        // addAtom returns the atom it added, and its field is set afterwards.
        filter.addAtom(filter.kAtEnd, "", code, value).field = field;
        filter.addLog(filter.kAtEnd, LogCode::End);
        EXPECT_EQ(hook(contracts::kCheckFilterDoc)(filter, *table, path, true, nullptr), passes) << field << value;
    }
}

TEST_F(Letters, PrintStartsWithTheLatestReceipt)
{
    test::Texts printed;
    const auto print = [&] {
        return hook(contracts::kPrintDoc)(
            *table, path, account::getUserPath() + "out.txt", true,
            [&](std::string_view file) { printed.push_back(platform::toUtf8(platform::readFile(file).value())); }, {});
    };
    const auto note = [](const std::string& file, const char* time) {
        account::Journal::open()->table().writeProtocol(
            {.file = file, .date = core::OdbDate("03.02.2026"), .time = core::OdbTime(time)});
    };
    receive("@+bank\n*letter.msg 0\n;\n" + block("letter.msg"));
    // The journal has no record of this letter yet, so the body is printed without a receipt.
    EXPECT_TRUE(print());
    note(table->row().source(), "08:00:00");
    note(table->row().source(), "09:05:07");
    // This record is the newest but names no file, so the one of 09:05:07 must still be found.
    note("", "10:00:00");
    EXPECT_TRUE(print());

    // Only what was printed may be marked read.
    receive("@+bank\n*letter.msg 0\n;\n");
    // The body is listed but has no block, which gives an error box. The wrong path below fails
    // without one, hence the single error expected at the end.
    EXPECT_FALSE(print());
    path += 'x';
    EXPECT_FALSE(print());

    EXPECT_THAT(printed, ElementsAre("abc", "Письмо принято 03.02.2026 в 09:05:07\n" + std::string(66, '-') + "\nabc"));
    EXPECT_THAT(boxes.errors, ElementsAre(HasSubstr("Ошибка чтения запроса")));
}

}  // namespace
}  // namespace letterdesk

namespace letterdesk {
namespace {

/// A letter from the bank that brings an update script and the files it works with. The script takes one record out
/// of t.ini each time it runs, so the records left count its runs.
class LetterUpdates : public Letters {
protected:
    LetterUpdates()
    {
        // Blocks are collected apart from the header, because all update lines must precede the
        // ';' and the first block.
        core::MemoryDevice blocks;
        std::string header = "@+bank\n";
        // The script comes first in the letter: it must still be placed after the file that it reads.
        for (const auto& [name, content] : {
                 std::pair<std::string, std::string>{"a.upg",
                                                     "UPGRADE-SCRIPT \"t\"\r\nDATA\\t.ini - DATA\\drop.ini (S:K)\r\n"},
                 {"drop.ini", "[S]\r\nK = 1\r\n"},
                 {"USERS\\b.ini", "new"},
             }) {
            header += "#" + name + " 8\n";
            // The block carries the bare file name while the header line keeps the folder:
            // "USERS\b.ini" is listed in full but encoded as "b.ini".
            EXPECT_TRUE(core::uu_encodeBytes(blocks, content, core::getFileName(name)));
        }
        letter = header + ";\n" + blocks.bytes();
        receive(letter);
        // The second process reads the row from the file.
        EXPECT_TRUE(table->updateRecord());
        // Kept because table is replaced at each login, while prepare() always has to write the
        // letter back to the same file.
        dest = table->row().dest();
    }

    void prepare()
    {
        // Three records at the outset: one run of the script leaves 2, a second would leave 1, and
        // none leaves 3.
        writeText(kData + "t.ini", "[S]\nK = 1\n[S]\nK = 1\n[S]\nK = 1\n");
        writeText(kData + "USERS/b.ini", "old");
        writeText(kReceive + dest, letter);
        // Removes what an earlier round placed, so that the presence of these files shows an
        // install of this round.
        for (const std::string name : {"a.upg", "drop.ini"})
            platform::removeFile(account::remakePath(kData + name));
        boxes.clear();
    }

    /// The next start, as the program makes it: it logs in, settles the installs cut short and runs the update scripts.
    void restart()
    {
        // The order matters: installs are settled before the scripts run, and table is fetched
        // again because the login starts a new session.
        logIn();
        hook(contracts::kSettleUpdates)();
        table = &queue(QueueBase::Incoming);
        ASSERT_TRUE(table->getLast());
        (*core::getFunction(contracts::kSettingsLibrary, contracts::kSilentUpdate))("", "");
    }

    /// As a workstation that has just logged in shows the list of received documents.
    void standOnTheNewestLetter()
    {
        logIn();
        table = &queue(QueueBase::Incoming);
        ASSERT_TRUE(table->getLast());
    }

    bool quickViewStoppedAt(int killAt)
    {
        standOnTheNewestLetter();
        // Armed only after the login, so the file events counted are those of the quick view.
        test::dieAtFileEvent(killAt);
        quickView();
        // Reached only if the quick view ended before the chosen event came up.
        return true;
    }

    /// Lets go of every file of the installation, as a process that ends does.
    static void closeData()
    {
        account::closeUser();
        account::closeAllBase();
        core::closeDataBase();
    }

    static int records() { return core::readTask(account::remakePath(kData + "t.ini")).section("S").getCount(); }

    /// What the install leaves beside its targets, and the scripts that wait or were cut short.
    static test::Texts leftovers()
    {
        // A script that waits counts as a leftover, so an empty list also means that a start has
        // run a.upg and removed it.
        test::Texts names;
        for (const std::string& folder : {kData, kData + "USERS/"}) {
            for (const char* mask : {"u*.jnl", "u*.n*", "u*.o*", "*.upg", "*.started"}) {
                for (const platform::FileInfo& file : platform::listFolder(account::remakePath(folder), mask))
                    names.push_back(folder + file.name);
            }
        }
        return names;
    }

    [[nodiscard]] bool isMarked() const
    {
        const LetterBox stored(*platform::readFile(path));
        // A header cut short could also show no updates, so completeness is checked along with the
        // empty list.
        return stored.header().isComplete && stored.header().updates.empty();
    }

    /// Installed once: the script ran once and every file is the letter's.
    void expectInstalledOnce()
    {
        // Placing the files does not run the script, so a restart() has to come between an install
        // and this check.
        EXPECT_EQ(records(), 2);
        EXPECT_EQ(readText(kData + "drop.ini"), "[S]\nK = 1\n");
        EXPECT_EQ(readText(kData + "USERS/b.ini"), "new");
        EXPECT_TRUE(isMarked());
        EXPECT_THAT(leftovers(), IsEmpty());
    }

    std::string letter;
    std::string dest;
};

TEST_F(LetterUpdates, AStopAtAnyPointInstallsOnceAtTheNextStarts)
{
    const int points = test::runAtEachKillPoint({
        .prepare = [&] { prepare(); },
        .run = [&](int killAt) { return quickViewStoppedAt(killAt); },
        .check =
            [&](bool) {
                // Two starts with the letter shown after each: whatever the stop left is finished at the first.
                for (int start = 0; start < 2; ++start) {
                    restart();
                    quickView();
                }
                // A quick view may have placed the script just now, and only a start runs it.
                restart();
                expectInstalledOnce();
                EXPECT_THAT(boxes.errors, IsEmpty());
            },
    });
    // Guards against a run that ends too early to have been tested at many points.
    EXPECT_GT(points, 10);
}

// The start settles what a stop left, whether the letter is read again or was deleted before the start.
TEST_F(LetterUpdates, TheNextStartSettlesAStopBeforeAnythingReadsTheData)
{
    for (const bool deleted : {false, true}) {
        const int points = test::runAtEachKillPoint({
            .prepare = [&] { prepare(); },
            .run = [&](int killAt) { return quickViewStoppedAt(killAt); },
            .check =
                [&](bool) {
                    // With the letter gone, the start has only the journal and the files beside
                    // the targets to work from.
                    if (deleted)
                        platform::removeFile(path);
                    restart();
                    // Whichever way the start settled, everything must agree with b.ini: drop.ini
                    // is there and 2 records are left, or drop.ini is absent and all 3 remain.
                    const bool isNew = readText(kData + "USERS/b.ini") == "new";
                    EXPECT_EQ(platform::exists(account::remakePath(kData + "drop.ini")), isNew) << deleted;
                    EXPECT_EQ(records(), isNew ? 2 : 3) << deleted;
                    EXPECT_THAT(leftovers(), IsEmpty()) << deleted;
                    if (!deleted) {
                        // The mark has to go with the files: a marked letter with old files would
                        // never install, and an unmarked one with new files would run its script
                        // twice.
                        EXPECT_EQ(isMarked(), isNew);
                        quickView();
                        restart();
                        expectInstalledOnce();
                    }
                    EXPECT_THAT(boxes.errors, IsEmpty());
                },
        });
        EXPECT_GT(points, 10);
    }
}

// What a power cut at any call of an install leaves on the disk, as each way of losing what was not synced has it: the
// next start finishes the install or takes it back, and the script runs once.
TEST_F(LetterUpdates, APowerCutAnywhereInstallsOnceAtTheNextStarts)
{
    // The data is prepared once here and not by each round, so the check clears the boxes itself
    // when it is done.
    prepare();
    const std::size_t calls = records::test::atEachPowerCut(
        folder.path(), closeData,
        [&] {
            standOnTheNewestLetter();
            quickView();
        },
        [&](const std::string& where) {
            SCOPED_TRACE(where);
            restart();
            quickView();
            restart();
            expectInstalledOnce();
            EXPECT_THAT(boxes.errors, IsEmpty());
            boxes.clear();
        });
    EXPECT_GT(calls, 10U);
}

TEST_F(LetterUpdates, AFailedWriteInstallsAllOrNothing)
{
    const int points = test::runAtEachFailPoint({
        .prepare = [&] { prepare(); },
        .run =
            [&](int failAt, int error) {
                standOnTheNewestLetter();
                // Armed after the login, so only the work of process() can fail.
                test::failAtFileEvent(failAt, error);
                return process() == ProcessResult::Archive;
            },
        .check =
            [&](int failAt, bool installed) {
                // All three files are compared with b.ini, so a partial install shows up in any of
                // them. a.upg is still there at this point, as no start has run it yet.
                const bool isNew = readText(kData + "USERS/b.ini") == "new";
                EXPECT_EQ(platform::exists(account::remakePath(kData + "drop.ini")), isNew) << failAt;
                EXPECT_EQ(platform::exists(account::remakePath(kData + "a.upg")), isNew) << failAt;
                // Checked in one direction only: a failure late in the install may leave the files
                // placed although process() did not report success.
                if (installed) {
                    EXPECT_TRUE(isNew && isMarked()) << failAt;
                }
                restart();
                process();
                restart();
                expectInstalledOnce();
            },
    });
    EXPECT_GT(points, 10);
}

// Another workstation opens USERS\\b.ini after the check and before it is replaced, so the files placed so far are
// taken back; a stop anywhere in that leaves what the next reading goes on with.
TEST_F(LetterUpdates, AStopWhileTakingBackIsSettledAtTheNextReading)
{
    // Lives outside the callback, because the file has to stay open after the rename event until
    // the quick view has run into it.
    std::optional<platform::File> held;
    const int points = test::runAtEachKillPoint({
        .prepare = [&] { prepare(); },
        .run =
            [&](int killAt) {
                standOnTheNewestLetter();
                int journals = 0;
                const test::FileEventWatch watch([&](const test::FileEvent& event, long) {
                    // The second rename onto a journal comes after the first check of the targets.
                    // Opening b.ini there makes its replacement fail later, and counting from
                    // there puts the stops into the remaining work and the taking back.
                    if (event.call == test::FileCall::Rename && event.target.ends_with(".jnl") && ++journals == 2) {
                        held = platform::File::open(account::remakePath(kData + "USERS/b.ini"));
                        test::dieAtFileEvent(killAt);
                    }
                });
                quickView();
                // Lets go of b.ini, or the install at the next start would fail on it as well.
                held.reset();
                return true;
            },
        .check =
            [&](bool ended) {
                // When nothing stopped the run, the taking back went through, so the data must
                // look as it did before, with the letter still unmarked.
                if (ended) {
                    EXPECT_EQ(readText(kData + "USERS/b.ini"), "old");
                    EXPECT_FALSE(platform::exists(account::remakePath(kData + "drop.ini")));
                    EXPECT_FALSE(isMarked());
                    EXPECT_THAT(leftovers(), IsEmpty());
                }
                restart();
                quickView();
                restart();
                expectInstalledOnce();
                EXPECT_THAT(boxes.errors, IsEmpty());
            },
    });
    EXPECT_GT(points, 5);
}

// A letter deleted while its install waited to be finished leaves its journal to the next letter of its name.
TEST_F(LetterUpdates, ALaterLetterOfTheSameNameFinishesTheEarlierInstallThenItsOwn)
{
    std::string later = letter;
    // The block of b.ini is the last one in the letter, so cutting to the end removes nothing
    // else.
    later.replace(later.find("begin 644 b.ini"), std::string::npos, "");
    // The replaced text is 14 characters long, and so is its replacement; the script and drop.ini
    // stay common to both letters.
    later.replace(later.find("#USERS\\b.ini 8"), 14, "#USERS\\c.ini 8");
    core::MemoryDevice block;
    ASSERT_TRUE(core::uu_encodeBytes(block, "newer", "c.ini"));
    later += block.bytes();

    test::runAtEachKillPoint({
        .prepare = [&] { prepare(); },
        .run = [&](int killAt) { return quickViewStoppedAt(killAt); },
        .check =
            [&](bool) {
                // Only a login and no restart(), which would settle the journal before the later
                // letter meets it.
                standOnTheNewestLetter();
                // Past the commit point the earlier install is finished, before it nothing of it stays.
                const auto journals = platform::listFolder(account::remakePath(kData), "u*.jnl");
                // Read before the later letter is shown, because the journal's State decides what
                // must become of b.ini: "placing" means the earlier install has to be completed,
                // while without it b.ini keeps whatever it holds.
                const bool committed =
                    !journals.empty() && core::readTask(account::remakePath(kData + journals.front().name))
                                                 .record("Updates")
                                                 .asString("State") == "placing";
                const bool earlierPlaced = readText(kData + "USERS/b.ini") == "new";
                // Written under the same name, so the later letter meets the journal of the
                // earlier one.
                writeText(kReceive + dest, later);
                quickView();
                EXPECT_EQ(readText(kData + "USERS/c.ini"), "newer");
                EXPECT_EQ(readText(kData + "USERS/b.ini"), earlierPlaced || committed ? "new" : "old");
                restart();
                // Both letters bring the same script, but it is placed under one name and run by
                // one start, so a single record goes.
                EXPECT_EQ(records(), 2);
                EXPECT_TRUE(isMarked());
                EXPECT_THAT(leftovers(), IsEmpty());
                EXPECT_THAT(boxes.errors, IsEmpty());
                // prepare() does not know this file, and left in place it would let the next round
                // pass without an install.
                platform::removeFile(account::remakePath(kData + "USERS/c.ini"));
            },
    });
}

/// An older version named a letter's journal by 28 bits of the digest of its path below DATA\, folded, with back
/// slashes.
std::uint64_t olderStemOf(const std::string& letterPath)
{
    std::string key = platform::foldedName(letterPath);
    std::ranges::replace(key, '/', '\\');
    std::string data = platform::foldedName(account::remakePath("DATA\\"));
    std::ranges::replace(data, '/', '\\');
    if (key.starts_with(data))
        key.erase(0, data.size());
    return platform::stableHash(key) & 0xFFFFFFF;
}

/// Two names in RECEIVE that an older version gave one journal.
std::pair<std::string, std::string> namesOfOneOlderJournal(const std::string& receive)
{
    std::unordered_map<std::uint64_t, std::string> seen;
    // With 28 bits there are 268,435,456 values, so two names are likely to meet after some 20,000
    // tries, and the loop is certain to end once the values run out.
    for (int number = 0;; ++number) {
        const std::string name = "_l" + std::to_string(number) + ".ltr";
        // emplace leaves an existing entry as it is, so at->second is the earlier name with the
        // same value.
        if (const auto [at, isNew] = seen.emplace(olderStemOf(receive + name), name); !isNew)
            return {at->second, name};
    }
}

// What an older version left: its journal and the files beside the targets under the older name, and no path.
TEST_F(LetterUpdates, AJournalUnderTheOlderNameIsSettledAtStartAndByTheLetter)
{
    const int points = test::runAtEachKillPoint({
        .prepare = [&] { prepare(); },
        .run = [&](int killAt) { return quickViewStoppedAt(killAt); },
        .check =
            [&](bool) {
                // A bare login leaves the interrupted install unsettled, so its journal can be
                // renamed first.
                logIn();
                const auto journals = platform::listFolder(account::remakePath(kData), "u*.jnl");
                if (!journals.empty()) {
                    // Drops the 4 characters of ".jnl"; files beside the targets share this stem
                    // and differ in what follows it.
                    const std::string stem = journals.front().name.substr(0, journals.front().name.size() - 4);
                    // 28 bits fill seven hexadecimal digits, and %07X keeps leading zeros so that
                    // the length is constant.
                    const std::string older = formatText("u%07X", olderStemOf(path));
                    for (const std::string& folder : {kData, kData + "USERS/"}) {
                        for (const platform::FileInfo& file :
                             platform::listFolder(account::remakePath(folder), stem + ".*")) {
                            ASSERT_TRUE(platform::renameFile(
                                account::remakePath(folder + file.name),
                                account::remakePath(folder + older + file.name.substr(stem.size()))));
                        }
                    }
                    core::SimpleTask journal = core::readTask(account::remakePath(kData + older + ".jnl"));
                    // Rebuilt from chosen keys instead of deleting some, so nothing but Letter,
                    // Sum, State and each file's Name and Old gets into it.
                    core::SimpleTask withoutPath;
                    for (const char* key : {"Letter", "Sum", "State"})
                        withoutPath.setRec("Updates").add(key, journal.record("Updates").asString(key));
                    core::SimpleSection& files = withoutPath.add("File");
                    for (const core::SimpleRecord& file : journal.section("File"))
                        files.add({{"Name", file.asString("Name")}, {"Old", file.asString("Old")}});
                    ASSERT_TRUE(withoutPath.writeFile(account::remakePath(kData + older + ".jnl")));
                }
                restart();
                // The start cannot mark a letter it does not find, but leaves DATA\ whole and nothing beside it.
                const bool isNew = readText(kData + "USERS/b.ini") == "new";
                EXPECT_EQ(platform::exists(account::remakePath(kData + "drop.ini")), isNew);
                EXPECT_EQ(records(), isNew ? 2 : 3);
                // The letter itself leads to the older journal name, so showing it completes or
                // repeats what the start could not.
                quickView();
                restart();
                expectInstalledOnce();
                EXPECT_THAT(boxes.errors, IsEmpty());
            },
    });
    EXPECT_GT(points, 10);
}

// Each letter has a journal of its own, so one whose install was cut short does not hold up another.
TEST_F(LetterUpdates, TwoLettersNeverShareAJournal)
{
    // These names would have shared one journal by the older naming, which makes them the pair
    // most likely to get in each other's way.
    const auto names = namesOfOneOlderJournal(core::getFilePath(path));
    const std::string first = names.first;
    const std::string second = names.second;
    const QueueBase incoming = QueueBase::Incoming;
    table->row().setDest(first);
    // The tests log in again and reread the rows, so the changed name has to be stored.
    ASSERT_TRUE(table->updateRecord());
    dest = first;
    path = writeText(kReceive + first, letter);

    core::MemoryDevice block;
    ASSERT_TRUE(core::uu_encodeBytes(block, "newer", "c.ini"));
    const std::string other = "@+bank\n#USERS\\c.ini 8\n;\n" + block.bytes();
    // Moves table and path to the second row, so the first letter has to be selected again by
    // getFirst() and its own path.
    receive(other, incoming);
    table->row().setDest(second);
    ASSERT_TRUE(table->updateRecord());
    const std::string otherPath = writeText(kReceive + second, other);

    const int points = test::runAtEachKillPoint({
        .prepare =
            [&] {
                prepare();
                platform::removeFile(account::remakePath(kData + "USERS/c.ini"));
                // Each check installs and marks the other letter, so it is written anew for every
                // round.
                writeText(kReceive + second, other);
            },
        .run =
            [&](int killAt) {
                logIn();
                table = &queue(incoming);
                EXPECT_TRUE(table->getFirst());
                path = account::remakePath(kReceive + first);
                test::dieAtFileEvent(killAt);
                quickView();
                return true;
            },
        .check =
            [&](bool) {
                // No settling at this point: the first letter's journal, if the stop left one,
                // must still lie there while the other letter installs.
                logIn();
                table = &queue(incoming);
                ASSERT_TRUE(table->getLast());
                path = otherPath;
                quickView();
                EXPECT_EQ(readText(kData + "USERS/c.ini"), "newer");
                EXPECT_THAT(boxes.errors, IsEmpty());
                restart();
                // restart() ends on the newest row, which is the other letter's. Both the row and
                // path go back to the first, as isMarked() reads the file at path.
                ASSERT_TRUE(table->getFirst());
                path = account::remakePath(kReceive + first);
                quickView();
                restart();
                expectInstalledOnce();
            },
    });
    EXPECT_GT(points, 10);
}

TEST_F(LetterUpdates, AnotherWorkstationInstallsNothingWhileOneIsAtIt)
{
    prepare();
    test::SecondProcess other([&](test::Peer& peer) {
        standOnTheNewestLetter();
        // It stops once its journal is there.
        bool paused = false;
        const test::FileEventWatch watch([&](const test::FileEvent& event, long) {
            if (!paused && event.call == test::FileCall::Rename && event.target.ends_with(".jnl")) {
                // Later journal renames must not pause again, or the second process would wait for
                // a signal that does not come.
                paused = true;
                peer.signal();
                peer.await();
            }
        });
        quickView();
        return true;
    });
    // Returns once the other process has reported its journal, and it stays paused there through
    // the two checks that follow.
    ASSERT_TRUE(other.await());
    // Nothing failed: the other workstation is installing it.
    EXPECT_THAT(quickView(), testing::Not(testing::Contains("~4 Не удалось установить обновление из письма")));
    EXPECT_EQ(readText(kData + "USERS/b.ini"), "old");
    // Lets the other process go on and install to the end.
    EXPECT_TRUE(other.finish());

    restart();
    // The start above ran the script, so this view must find the letter marked and leave the 2
    // remaining records alone.
    quickView();
    expectInstalledOnce();
}

TEST_F(LetterUpdates, ATargetThatCannotTakeItsFileStopsTheWholeLetter)
{
    prepare();
    // A folder in the place of drop.ini cannot be replaced by a file, so the whole letter must be
    // refused, including b.ini, which could have been written.
    ASSERT_TRUE(platform::createFolders(account::remakePath(kData + "drop.ini")));
    EXPECT_EQ(process(), ProcessResult::Keep);
    EXPECT_EQ(readText(kData + "USERS/b.ini"), "old");
    EXPECT_FALSE(isMarked());
    EXPECT_THAT(leftovers(), IsEmpty());
    EXPECT_THAT(boxes.errors, ElementsAre("Не удалось установить обновление из письма"));

    platform::removeFolder(account::remakePath(kData + "drop.ini"));
    // The same letter installs once the folder is gone, so the refusal left nothing behind that
    // blocks another try.
    EXPECT_EQ(process(), ProcessResult::Archive);
    restart();
    expectInstalledOnce();
}

}  // namespace
}  // namespace letterdesk
