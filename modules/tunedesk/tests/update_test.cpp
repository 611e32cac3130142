/*
 * Tests the update scripts, first parsing and macros alone, then whole runs over real files. A
 * test writes data files and a .upg script, calls update() and looks at the files and message
 * boxes left behind. A script is renamed to .upg.started before its commands run and is gone in
 * the end, which is how a stopped one is recognised and not repeated. The later tests stop the
 * process, fail the disk or hold a lock to check this.
 */
#include "account/user.h"
#include "kernel/data/tables/dbase/dbf_table.h"
#include "kernel/data/taskfile/task_ini.h"
#include "modules/tunedesk/update/update_command.h"
#include "modules/tunedesk/update/update_runner.h"
#include "modules/tunedesk/update/upgrade_script.h"
#include "platform/os/file_system.h"
#include "tests/support/file_faults/file_faults.h"
#include "tests/support/second_process.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

namespace tunedesk {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::StartsWith;

TEST(UpgradeScript, PointsAtTheCharacterAtFault)
{
    // An unclosed title is reported at its opening quote, 2:3, and a title without a line end at
    // its last character, 1:18. The semicolon is the second character of its line yet gives column
    // 10, as a tab counts for several. In the last three cases K stands where a colon belongs, a
    // colon where a comma or bracket does, and a bracket where tables want a bare field name.
    const struct {
        std::string_view text;
        int line, column;
    } cases[] = {
        {"", 1, 0},
        {"upgrade-script \"t\"\n", 1, 1},
        {"UPGRADE-SCRIPT\n  \"never closed\na x\n", 2, 3},
        {"UPGRADE-SCRIPT \"t\"", 1, 18},
        {"UPGRADE-SCRIPT \"t\"\r\n\t;", 2, 10},
        {"UPGRADE-SCRIPT \"t\"\nfile X\n", 2, 6},
        {"UPGRADE-SCRIPT \"t\"\na.ini + b.INI (S K)\n", 2, 18},
        {"UPGRADE-SCRIPT \"t\"\na.ini - * (S:K)\n", 2, 13},
        {"UPGRADE-SCRIPT \"t\"\na.dat + b.dat (S:K)\n", 2, 15},
    };
    for (const auto& [text, line, column] : cases) {
        const UpgradeScript script = parseUpgradeScript(text);
        ASSERT_TRUE(script.error) << text;
        EXPECT_EQ(std::pair(script.error->line, script.error->column), std::pair(line, column)) << text;
        EXPECT_THAT(script.commands, IsEmpty()) << text;
    }
}

TEST(UpgradeScript, ReadsEscapesAndMacros)
{
    // An escaped quote does not end the title, a line break may stand in it, and the rest of its
    // last line is ignored.
    EXPECT_EQ(parseUpgradeScript("UPGRADE-SCRIPT \"a\\\"b\nc\" rest\n").title, "a\"b\nc");
    // An unknown macro loses its percent signs but keeps its name, and the end of the text closes
    // an open one.
    EXPECT_EQ(expandMacros("%SYSTEM%\\%other%\\%USER", "D", "U"), "D\\other\\U");
}

class Update : public testing::Test, protected test::UserFolder {
protected:
    void addScript(const std::string& name, const std::string& commands)
    {
        writeText(kData + name, "UPGRADE-SCRIPT \"Проба\"\n" + commands);
    }

    void run(const std::string& commands)
    {
        // Named to run after the a.upg that a test may have added.
        addScript("z.upg", commands);
        update("", Report::Outcome);
    }

    static bool has(const std::string& name) { return platform::exists(account::remakePath(name)); }

    static test::Texts valuesIn(const std::string& file, std::string_view section, std::string_view key)
    {
        core::SimpleTask task;
        EXPECT_TRUE(task.readFile(account::remakePath(file))) << file;
        test::Texts values;
        for (const core::SimpleRecord& record : task.section(section))
            values.push_back(record.asString(key));
        return values;
    }

    void addUser(const std::string& name)
    {
        // A user is a folder under DATA/USERS; the old record shows later whether a command has
        // reached it.
        ASSERT_TRUE(platform::createFolders(account::remakePath("DATA/USERS/" + name)));
        writeText("DATA/USERS/" + name + "/zbr.ini", "[S]\nK = old\n");
    }
};

TEST_F(Update, GivesEveryUserTheRecordsAndLeavesTheSource)
{
    addUser("ANNA");
    addUser("oleg");
    const std::string source = "[S]\nK = 1\n[S]\nK = 2\n";
    writeText(kData + "new.ini", source);
    // The extra words after MULTIUSER and END are ignored. With S:* the source's section takes the
    // place of the user's, so the old record goes and 1 and 2 come.
    run("MULTIUSER MULTIUSER\n%USER%\\zbr.ini + %SYSTEM%\\new.ini (S:*)\nEND END\n");

    for (const std::string user : {"ANNA", "DEFAULT", "oleg"})
        EXPECT_THAT(valuesIn("DATA/USERS/" + user + "/zbr.ini", "S", "K"), ElementsAre("1", "2")) << user;
    EXPECT_EQ(account::settingText("S", "K"), "1");
    EXPECT_EQ(readText(kData + "new.ini"), source);
    EXPECT_THAT(boxes.messages, ElementsAre("Обновление завершено"));
    EXPECT_FALSE(has("DATA/z.upg"));
}

TEST_F(Update, MergesSubtractsAndEmptiesSections)
{
    writeText(kData + "t.ini", "[S]\nK = 1\nV = a\n[S]\nK = 2\nV = b\n[S]\nK = 2\nV = c\n[E]\nK = 1\n");
    writeText(kData + "add.ini", "[S]\nK = 1\nV = new\n[S]\nK = 3\nV = d\n");
    writeText(kData + "drop.ini", "[S]\nK = 2\n");
    // The addition replaces a by new, as both have K = 1, and appends d. The subtraction has one
    // record with K = 2 and takes out one match, b, but not c. The last command empties E and ends
    // at Missing without an error, so S, named after it, keeps its records.
    run("DATA\\t.ini + DATA\\add.ini (S:K) comment\nDATA\\t.ini - DATA\\drop.ini ( S : K )\n"
        "DATA\\t.ini - * (E, Missing, S)\n");

    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(valuesIn("DATA/t.ini", "S", "V"), ElementsAre("new", "c", "d"));
    EXPECT_THAT(valuesIn("DATA/t.ini", "E", "K"), IsEmpty());
}

TEST_F(Update, AFailingCommandChangesNothing)
{
    setSetting("S", "K", "kept");
    writeText(kData + "drop.ini", "[S]\nK = kept\n");
    const std::string before = readText(kUser + "zbr.ini");
    // In the second command S:K does match the kept record, but there is no section Missing, so
    // the command has to give up before it writes.
    for (const std::string command :
         {"zbr.ini + DATA\\missing.ini (S:*)", "zbr.ini - DATA\\drop.ini (S:K, Missing:K)"}) {
        boxes.clear();
        run(command);
        EXPECT_THAT(boxes.errors, ElementsAre(StartsWith("Ошибка чтения "))) << command;
        // The script was found and read, so the update has ended as every update does.
        EXPECT_THAT(boxes.messages, ElementsAre("Обновление завершено"));
        EXPECT_EQ(account::settingText("S", "K"), "kept");
        EXPECT_EQ(readText(kUser + "zbr.ini"), before);
    }
}

TEST_F(Update, ASyntaxErrorEndsOnlyItsOwnScriptAndBlock)
{
    addUser("ANNA");
    writeText(kData + "a", "text");
    addScript("a.upg", "DATA\\a > DATA\\b\nMULTIUSER DATA\\a x\nDATA\\b ?\nDATA\\b x\n");
    // Outside a block %USER% is the current user's folder; the block left open by a.upg must not
    // reach into this script.
    run("DATA\\b > %USER%\\c\nDATA\\USERS\\ANNA\\zbr.ini - * (S)\n");

    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка в строке 4, позиция 8"));
    EXPECT_THAT(boxes.messages, ElementsAre("Обновление завершено"));
    EXPECT_EQ(readText(kUser + "c"), "text");
    EXPECT_THAT(valuesIn("DATA/USERS/ANNA/zbr.ini", "S", "K"), IsEmpty());
    EXPECT_FALSE(has("DATA/a") || has("DATA/a.upg"));
}

TEST_F(Update, WaitsSilentlyForAPersonWithTheRight)
{
    // With no script there, only the second call says so, which gives the single message below.
    // Without the right even that report stays silent, and the script waits in its place.
    update("", Report::ErrorsOnly);
    update("", Report::Outcome);
    setRights(account::Right::View);
    run("");
    EXPECT_TRUE(has("DATA/z.upg"));
    EXPECT_THAT(boxes.messages, ElementsAre("Информация по обновлению отсутствует"));
    EXPECT_THAT(boxes.errors, IsEmpty());
}

TEST_F(Update, OnlyAProgramThatCannotBeLoadedEndsItsScript)
{
    writeScript(kData + "ok.qlx", "int main() { return 0; }");
    // The missing program ends the script, so the x after it does not run and ok.qlx stays.
    run("DATA\\ok.qlx &\nDATA\\missing.qlx &\nDATA\\ok.qlx x\n");
    EXPECT_THAT(boxes.errors, ElementsAre(testing::MatchesRegex("Ошибка загрузки программы '.*missing.qlx'")));
    EXPECT_TRUE(has("DATA/ok.qlx"));

    // The script is gone after its run, so a program's fault must not take the rest of the update with it.
    boxes.clear();
    // This program loads and then divides by zero: one error, but the script goes on to its
    // deletion.
    writeScript(kData + "broken.qlx", "int main() { int zero = 0; return 1 / zero; }");
    run("DATA\\broken.qlx &\nDATA\\ok.qlx x\n");
    EXPECT_EQ(boxes.errors.size(), 1U);
    EXPECT_THAT(boxes.messages, ElementsAre("Обновление завершено"));
    EXPECT_FALSE(has("DATA/ok.qlx") || has("DATA/z.upg"));
}

// A script takes one record out of t.ini, then copies a file. Stopped anywhere, it has taken its record once or not at
// all, and the next start says so when it did not finish.
TEST_F(Update, AStoppedScriptIsNotRunAgain)
{
    const std::string script = "DATA\\t.ini - DATA\\drop.ini (S:K)\nDATA\\drop.ini > DATA\\copy.ini\n";
    // A run takes one of three equal records: 3 means not run, 2 run once, and 1 would mean run
    // twice.
    const auto records = [] { return valuesIn("DATA/t.ini", "S", "K").size(); };
    const std::string stopped = "Скрипт обновления " + platform::toUtf8(account::remakePath("DATA\\z.upg")) +
                                " был прерван и повторно не выполняется";
    int stops = 0;
    const int points = test::runAtEachKillPoint({
        .prepare =
            [&] {
                writeText(kData + "t.ini", "[S]\nK = 1\n[S]\nK = 1\n[S]\nK = 1\n");
                writeText(kData + "drop.ini", "[S]\nK = 1\n");
                platform::removeFile(account::remakePath("DATA/copy.ini"));
                addScript("z.upg", script);
                boxes.clear();
            },
        .run =
            [&](int killAt) {
                logIn();
                // Set after the login, so that the update's own file events are the stopping
                // points.
                test::dieAtFileEvent(killAt);
                update("", Report::ErrorsOnly);
                return true;
            },
        .check =
            [&](bool ended) {
                // Two starts.
                for (int start = 0; start < 2; ++start) {
                    logIn();
                    update("", Report::ErrorsOnly);
                }
                EXPECT_FALSE(has("DATA/z.upg") || has("DATA/z.upg.started"));
                // The list is compared whole over both starts, so the notice must come once and
                // not again at the second.
                const bool told = boxes.errors == test::Texts{stopped};
                stops += told;
                if (ended) {
                    EXPECT_TRUE(has("DATA/copy.ini"));
                    EXPECT_THAT(boxes.errors, IsEmpty());
                }
                // Three records are allowed only if the user has been told. Two may come with the
                // notice as well, when the stop fell after the record was taken.
                EXPECT_TRUE(records() == 2 || (records() == 3 && told)) << records();
                EXPECT_TRUE(told || boxes.errors.empty()) << testing::PrintToString(boxes.errors);
            },
    });
    // Too few stopping points, or a notice that never came up, would make the checks above prove
    // little.
    EXPECT_GT(points, 3);
    EXPECT_GT(stops, 0);
}

// Another user's start finds the script that one user's start is running: it is not a stopped one.
TEST_F(Update, AScriptAnotherProcessRunsIsNotTakenForAStoppedOne)
{
    writeText(kData + "t.ini", "[S]\nK = 1\n[S]\nK = 1\n[S]\nK = 1\n");
    writeText(kData + "drop.ini", "[S]\nK = 1\n");
    addScript("z.upg", "DATA\\t.ini - DATA\\drop.ini (S:K)\nDATA\\drop.ini > DATA\\copy.ini\n");
    test::SecondProcess first([&](test::Peer& peer) {
        logIn();
        bool paused = false;
        const test::FileEventWatch watch([&](const test::FileEvent& event, long) {
            if (!paused && event.call == test::FileCall::Rename && event.target.ends_with(".upg.started")) {
                // Waits once, with the script already marked as started and its commands still to
                // come.
                paused = true;
                peer.signal();
                peer.await();
            }
        });
        update("", Report::ErrorsOnly);
        return boxes.errors.empty();
    });
    ASSERT_TRUE(first.await());
    logIn();
    // The runner itself, as another user's start would call it past its own settings lock.
    EXPECT_EQ(runUpdates([](std::string_view) {}), UpdateResult::RunningElsewhere);
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_TRUE(has("DATA/z.upg.started"));
    EXPECT_TRUE(first.finish());
    EXPECT_TRUE(has("DATA/copy.ini"));
    EXPECT_FALSE(has("DATA/z.upg.started"));
    EXPECT_EQ(valuesIn("DATA/t.ini", "S", "K").size(), 2U);
}

// The menu command says why it ran nothing; the silent run at start tells only of a script that cannot run.
TEST_F(Update, SaysWhyItCannotRunTheScriptsNow)
{
    addScript("z.upg", "DATA\\z.upg x\n");
    const std::string lock = account::remakePath("DATA\\upg.lck");
    {
        test::SecondProcess other([&](test::Peer& peer) {
            auto held = platform::File::open(
                lock, {.access = platform::Access::ReadWrite, .create = platform::Create::IfMissing});
            const bool locked = held && held->tryLock(0, 1);
            peer.signal();
            peer.await();
            return locked;
        });
        ASSERT_TRUE(other.await());
        update("", Report::ErrorsOnly);
        EXPECT_THAT(boxes.errors, IsEmpty());
        update("", Report::Outcome);
        EXPECT_THAT(boxes.errors, ElementsAre("Извините, но в данный момент обновление делает другой пользователь"));
        EXPECT_TRUE(other.finish());
    }

    // A lock that cannot be made, as in a data folder that cannot be written to.
    ASSERT_TRUE(platform::removeFile(lock));
    // A folder of that name stands where the file should be, so the lock cannot be opened or
    // created.
    ASSERT_TRUE(platform::createFolders(lock));
    const std::string unmade = "Невозможно создать файл '" + platform::toUtf8(lock) + "'";
    for (const Report report : {Report::ErrorsOnly, Report::Outcome}) {
        boxes.clear();
        update("", report);
        EXPECT_THAT(boxes.errors, ElementsAre(unmade));
        EXPECT_THAT(boxes.messages, IsEmpty());
    }
    EXPECT_TRUE(has("DATA/z.upg"));
    // With no script to run, the lock that cannot be made is no longer reported.
    ASSERT_TRUE(platform::removeFile(account::remakePath("DATA\\z.upg")));
    boxes.clear();
    update("", Report::Outcome);
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(boxes.messages, ElementsAre("Информация по обновлению отсутствует"));
}

TEST_F(Update, AFailedDiskRunsAScriptAtMostOnce)
{
    // Here a file event fails with an error instead of ending the process. No notice is demanded,
    // only that the record is taken at most once and that two further starts leave no script
    // behind.
    const int points = test::runAtEachFailPoint({
        .prepare =
            [&] {
                writeText(kData + "t.ini", "[S]\nK = 1\n[S]\nK = 1\n[S]\nK = 1\n");
                writeText(kData + "drop.ini", "[S]\nK = 1\n");
                addScript("z.upg", "DATA\\t.ini - DATA\\drop.ini (S:K)\n");
            },
        .run =
            [&](int failAt, int error) {
                logIn();
                test::failAtFileEvent(failAt, error);
                update("", Report::ErrorsOnly);
                return true;
            },
        .check =
            [&](int failAt, bool) {
                for (int start = 0; start < 2; ++start) {
                    logIn();
                    update("", Report::ErrorsOnly);
                }
                const std::size_t left = valuesIn("DATA/t.ini", "S", "K").size();
                EXPECT_TRUE(left == 2 || left == 3) << failAt << ": " << left;
                EXPECT_FALSE(has("DATA/z.upg") || has("DATA/z.upg.started")) << failAt;
            },
    });
    EXPECT_GT(points, 1);
}

// Runs scripts on tables; t.dat starts with three rows, which targetRows() gives as 1ax, 2by and
// 3cz.
class UpdateTables : public Update {
protected:
    static void write(std::string_view file, const test::Texts& fields, const std::vector<test::Texts>& rows)
    {
        core::DBFTable table(false);
        for (const std::string& name : fields)
            table.newField(table.makeDef(name, core::FT_DBF_CHAR, 5));
        ASSERT_TRUE(table.createStruct(file, core::OpenFlags::Usual, file, account::remakePath("DATA\\")));
        for (const test::Texts& row : rows) {
            for (std::size_t index = 0; index < row.size(); ++index)
                table.field(fields[index]) = row[index];
            ASSERT_TRUE(table.insertRecord());
        }
    }

    UpdateTables() { write("t.dat", {"ID", "NAME", "OWN"}, {{"1", "a", "x"}, {"2", "b", "y"}, {"3", "c", "z"}}); }

    static core::DBFTable openTarget()
    {
        return {"t", core::OpenFlags::Usual, "t.dat", account::remakePath("DATA\\"), true};
    }

    static test::Texts targetRows()
    {
        core::DBFTable table = openTarget();
        const auto text = [&](std::string_view name) { return table.field(name).asString(); };
        test::Texts rows;
        for (bool found = table.getFirst(); found; found = table.getNext())
            rows.push_back(text("ID") + text("NAME") + text("OWN"));
        return rows;
    }
};

TEST_F(UpdateTables, MergesByFieldName)
{
    write("add.dat", {"NAME", "ID"}, {{"new", "1"}, {"d", "4"}});
    write("drop.dat", {"ID"}, {{"2"}, {"9"}});
    // Fields are matched by name, not by place. Row 1 takes the new NAME and keeps its OWN, 4 is
    // added without an OWN, 2 is deleted and 9 matches nothing. NONE, a field in neither table,
    // changes nothing and gives no error; the one message is for the missing table.
    run("DATA\\t.dat + DATA\\add.dat ID\nDATA\\t.dat - DATA\\drop.dat ID\nDATA\\t.dat - DATA\\add.dat NONE\n"
        "DATA\\t.dat + DATA\\missing.dat ID\n");

    EXPECT_THAT(boxes.errors, ElementsAre(StartsWith("Ошибка открытия таблицы")));
    EXPECT_THAT(targetRows(), ElementsAre("1newx", "3cz", "4d"));
}

TEST_F(UpdateTables, AFailureAtTheLastRowTakesBackTheOthers)
{
    share();
    // The last row matches ID 3, which is locked elsewhere. By then the addition has changed 1 and
    // inserted 4, and the subtraction has deleted 1; all of it has to be taken back.
    write("s.dat", {"ID", "NAME"}, {{"1", "new"}, {"4", "d"}, {"1", "newer"}, {"4", "e"}, {"3", "held"}});
    core::DBFTable elsewhere = openTarget();
    ASSERT_TRUE(elsewhere.getLast() && elsewhere.lockRecord());

    for (const std::string operation : {"+", "-"}) {
        boxes.clear();
        run("DATA\\t.dat " + operation + " DATA\\s.dat ID\n");
        EXPECT_THAT(boxes.errors, ElementsAre("Ошибка обновления таблицы "));
        EXPECT_THAT(targetRows(), ElementsAre("1ax", "2by", "3cz")) << operation;
    }
}

}  // namespace
}  // namespace tunedesk
