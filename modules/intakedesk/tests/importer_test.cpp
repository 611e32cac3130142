/*
 * Runs whole imports through importByHand() and importAutomatically() and checks what they leave:
 * queue rows, document files, message boxes and the log. The fixture writes a plug-in script that
 * copies in.txt to the result file, and useControl() adds a second script that judges the records.
 * Tests vary the settings in plugin_, call import() with a text, and compare queued() with the
 * expected documents. useControl() has to come before the import it should affect.
 */
#include "modules/intakedesk/importer.h"

#include "account/user.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/file_system.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

namespace intakedesk {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::EndsWith;
using testing::HasSubstr;
using testing::IsEmpty;

// Only order 2 carries BAD, the mark that the default control rejects.
constexpr char kThreeOrders[] = "[PAYMENT]\nN = 1\n[PAYMENT]\nN = 2\nBAD = 1\n[PAYMENT]\nN = 3\n";
constexpr char kMoved[] = "Импорт завершен. Проверенные документы перенесены на подпись";

class Importer : public testing::Test, protected test::UserFolder {
protected:
    Importer()
    {
        // The source is copied line by line, so the text given to import() is also the plug-in's
        // result. keys doubles as the error text: it holds "no file" when main returns 0, and the
        // Keys setting after a success.
        writeScript(kData + "copy.plg", R"(#use_dll "practicelib.zbl"
            int main(pointer settings, string source, string result, string& comment, string& keys) {
              pointer file = openText(source);
              string line;
              keys = "no file";
              if (!file) return 0;
              while (readLine(file, line)) appendText(result, line + "\r\n");
              closeText(file);
              comment = valueIn(settings, "Template");
              keys = valueIn(settings, "Keys");
              return 1;
            })");
    }

    // The verdict is script source pasted in as the return expression of main, so a test can also
    // pass one that fails when run.
    void useControl(std::string_view verdict = R"(valueIn(currentRecord(document), "BAD") == "")")
    {
        setSetting(kImportSection, "controlPP", "1");
        writeScript(kData + "ctrl_imp.plg",
                    "#use_dll \"practicelib.zbl\"\nint main(int kind, pointer document) { return " +
                        std::string(verdict) + "; }");
    }

    // Writes in.txt anew each time, so a test can import again after a run that deleted it. In
    // flags, 1 deletes the file after success and 2 makes a document of each position; 3 does
    // both. Changes to plugin_ last until the end of the test.
    void import(std::string_view text, int flags = 1)
    {
        writeText("in.txt", text);
        plugin_.add("Flags", flags);
        importByHand(plugin_);
    }

    /// The numbers of the records of each queued document, and its status.
    test::Texts queued() const
    {
        // Pairs the two columns by row number. A row with status 12 whose file holds orders 1 and
        // 3 comes out as "12 1 3".
        test::Texts documents = columnOf("STAT");
        for (std::size_t row = 0; const std::string& name : columnOf("SOURCE")) {
            for (const auto& section : core::SimpleTask::fromText(readText(kSend + name))) {
                for (const auto& record : section)
                    documents[row] += ' ' + record.asString("N");
            }
            ++row;
        }
        return documents;
    }

    // The template is filled in for each document: orders 1 and 3 together give "2 from 1", the
    // record count and the N of the first record.
    core::SimpleRecord plugin_{
        {"Module", "DATA\\copy.plg"}, {"FileName", "in.txt"}, {"Template", "#_REC_CNT_# from #N#"}};
};

TEST_F(Importer, MovesThePassedRecordsOnAndKeepsTheOthers)
{
    useControl();
    import(kThreeOrders);
    import(kThreeOrders + std::string("[EMPTY]\nNUM=00000000\n"));
    // Each import splits in two: the passed orders 1 and 3 at status 12, the rejected order 2 at
    // 100. The empty section in the second text adds no document.
    EXPECT_THAT(queued(), ElementsAre("12 1 3", "100 2", "12 1 3", "100 2"));
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("2 from 1", "1 from 2", "2 from 1", "1 from 2"));
    EXPECT_THAT(boxes.messages, ElementsAre(kMoved, kMoved));
    EXPECT_THAT(boxes.errors, IsEmpty());
    EXPECT_THAT(boxes.viewedFiles, IsEmpty());
    EXPECT_FALSE(folder.exists("in.txt"));
}

TEST_F(Importer, DropsFailedRecordsWhenToldTo)
{
    useControl();
    setSetting("Interface", "KillWrongImport", "1");
    import(kThreeOrders);
    // Order 2 is missing altogether, where without the setting it would wait at status 100.
    EXPECT_THAT(queued(), ElementsAre("12 1 3"));
}

TEST_F(Importer, MakesADocumentOfEachPosition)
{
    // With no template, the comment comes from the record's own COMMENT, or from some non-empty
    // default as for order 2.
    plugin_.del("Template");
    import("[PAYMENT]\nN = 1\nCOMMENT = own\n[PAYMENT]\nN = 2\n[EXTRA]\nN = a\n", 2);
    // Position n takes the n-th record of each section, so the single EXTRA record joins order 1
    // and order 2 stands alone.
    EXPECT_THAT(queued(), ElementsAre("100 1 a", "100 2"));
    EXPECT_THAT(columnOf("COMMENT"), ElementsAre("own", testing::Not(IsEmpty())));
    EXPECT_THAT(boxes.messages, ElementsAre("Импорт завершен"));
    EXPECT_TRUE(folder.exists("in.txt"));
}

TEST_F(Importer, AControlThatCannotJudgeDropsNothing)
{
    // Divides by zero when kind is 16, so the control breaks off with a run error and gives no
    // verdict.
    useControl("1 / (kind - 16)");
    setSetting("Interface", "KillWrongImport", "1");
    import(kThreeOrders);
    platform::removeFile(folder.path(kData + "ctrl_imp.plg"));
    import(kThreeOrders, 2);
    // Nothing was judged, so all orders stay at 100 although failed records are set to be dropped.
    // The second import makes three documents but shows its load error once.
    EXPECT_THAT(queued(), ElementsAre("100 1 2 3", "100 1", "100 2", "100 3"));
    EXPECT_THAT(boxes.errors, ElementsAre(HasSubstr("Системный сбой"), "Ошибка загрузки модуля 'data\\ctrl_imp.plg'"));
}

TEST_F(Importer, AFailureHalfwayLeavesTheFileAndNoDocuments)
{
    // The control makes the third order too long for a line of a document.
    setSetting(kImportSection, "controlPP", "1");
    // Seventeen doublings of one character give 131,072, set as TEXT of order 3 only. Flags 3 give
    // each order its own document, so the trouble comes after two good ones.
    writeScript(kData + "ctrl_imp.plg", R"(#use_dll "practicelib.zbl"
        int main(int kind, pointer document) {
          pointer order = currentRecord(document);
          string text = "x";
          int round;
          for (round = 0; round < 17; round = round + 1) text = text + text;
          if (valueIn(order, "N") == "3") setValue(order, "TEXT", text);
          return valueIn(order, "BAD") == "";
        })");
    import(kThreeOrders, 3);
    EXPECT_THAT(boxes.errors, ElementsAre(AllOf(HasSubstr("Ошибка создания файла"), EndsWith(".req"))));
    EXPECT_THAT(boxes.messages, IsEmpty());
    EXPECT_THAT(queued(), IsEmpty());
    // Looks at the folder as well as the queue, since a file without a row would not show in
    // queued().
    EXPECT_THAT(platform::listFolder(account::getSendPath(), "c*.req"), IsEmpty());
    EXPECT_TRUE(folder.exists("in.txt"));
}

TEST_F(Importer, RefusesWhatItCannotImport)
{
    // Each case overrides one setting. The last two set Keys to empty only to fill the column;
    // there the text is what gets refused.
    const struct {
        std::string key, value, text, message;
    } cases[] = {
        {"Module", "", kThreeOrders, "Не указан модуль импорта"},
        {"Module", "none.plg", kThreeOrders, "Ошибка загрузки модуля 'none.plg'"},
        {"FileName", "none.txt", kThreeOrders, "no file"},
        {"Keys", "", "", "Ошибка чтения документа"},
        {"Keys", "", "[LETTER]\nN = 1\n", "Неизвестный тип документа"},
    };
    // Restored before each case, so that one bad setting does not carry over into the next.
    const core::SimpleRecord sound = plugin_;
    for (const auto& [key, value, text, message] : cases) {
        boxes.clear();
        plugin_ = sound;
        plugin_.add(key, value);
        import(text);
        EXPECT_THAT(boxes.errors, ElementsAre(message));
        EXPECT_THAT(boxes.messages, IsEmpty());
        // The default flags would delete the file after a success, so its presence shows that a
        // refusal keeps it.
        EXPECT_TRUE(folder.exists("in.txt"));
    }
    EXPECT_THAT(queued(), IsEmpty());
}

TEST_F(Importer, GoesOnWithoutTheBankDirectory)
{
    // Asks for a lookup in a directory that cannot be opened here: the user is told, and the
    // orders are queued all the same.
    plugin_.add("Keys", "BIC,CORR");
    import(kThreeOrders);
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка открытия справочника БИК"));
    EXPECT_THAT(queued(), ElementsAre("100 1 2 3"));
}

TEST_F(Importer, RunsMarkedPluginsAtStartAndTellsTheirTroublesOnlyToTheLog)
{
    const std::string plugin =
        "[Import]\nName = Платежи\nModule = DATA\\copy.plg\nFileName = in.txt\nKeys = BIC,CORR\nFlags = ";
    // Two entries differ only in their flags. If the one with 0 ran as well, the orders would be
    // queued twice.
    writeText(kUser + "plugin.ini", plugin + "0\n" + plugin + "5\n");
    writeText("in.txt", kThreeOrders);
    importAutomatically();
    // The first call deleted in.txt, so this one fails with "no file", which goes to the log and
    // shows no box, not even the closing message.
    importAutomatically();
    EXPECT_THAT(queued(), ElementsAre("100 1 2 3"));
    EXPECT_THAT(boxes.messages, ElementsAre("Импорт завершен"));
    EXPECT_THAT(boxes.errors, IsEmpty());
    // The box counts what is queued, from the first document on.
    EXPECT_THAT(boxes.waits, testing::Contains("Автоматический импорт документов ...\nИмпортировано документов: 1"));
    EXPECT_THAT(readText("import.log"),
                testing::MatchesRegex(".* Платежи:\tОшибка открытия справочника БИК\n.* Платежи:\tno file\n"));
}

}  // namespace
}  // namespace intakedesk
