/*
 * Runs exports and form services against a real list, with small scripts written into the user
 * folder. The export tests share one fixture: it marks two documents, writes an ini section, ends
 * the settings dialog with a given code and looks at the rows, the messages and the output file.
 * The remaining tests cover a list filled by a script, the file selection button and the
 * translation of file filters.
 */
#include "documents/services/form_services.h"
#include "documents/tests/list_fixture.h"
#include "kernel/script/script_engine.h"
#include "platform/os/file.h"
#include "view/controls.h"
#include "view/session.h"

#include <QFileDialog>
#include <cstring>
#include <filesystem>

namespace docdesk {
namespace {

// Two marked documents, of which the script takes only the order: it returns true for kind 16 and
// sets its message for both. An output file from an earlier run already exists, so each test can
// see whether it was removed.
class Exporting : public ListFixture {
protected:
    Exporting()
    {
        addType({{"TYPE", "2"}, {"MENU", "2"}});
        addOrder("order");
        queueDocument(2, "text", "letter");
        folder.write("out.txt", "earlier");
        writeScript("export.qlx", R"(
            int main(pointer record, string document, string output, int kind, string& message)
            {
                message = "not an order";
                return kind == 16;
            })");
        show();
        markFromTop(2);
        formSection = "Export";
    }

    /// The second export of plugin.ini has those lines; its dialog changes Note and ends with the code.
    void run(std::string_view lines, int exitCode)
    {
        // Two sections share the name Export, so the right one has to be found by its ID, the text
        // sent with the command.
        writeText(kUser + "plugin.ini",
                  "[Export]\nID = other\n[Export]\nID = text\nFileName = out.txt\n" + std::string(lines));
        // Set before the command is sent, because the dialog opens and closes within it. The code
        // is captured by value and reaches exitFunc as the button's parameter.
        onForm = [exitCode](wxf::WXDialog& page) {
            page.record->add("Note", page.record->asString("ID"));
            wxf::WXObject button;
            button.params = {std::to_string(exitCode)};
            wxf::exitFunc(&button);
        };
        send(Command::Export, "text");
    }
};

// The refused letter stays in the list and its message is shown as an error. The order's row goes,
// but its file in the send folder remains.
TEST_F(Exporting, RemovesOnlyTheRowsThatTheScriptTook)
{
    run("Module = export.qlx\nFlags = 3\n", 1);
    EXPECT_THAT(shownRows(list()), ElementsAre("letter"));
    EXPECT_THAT(boxes.errors, ElementsAre("not an order"));
    EXPECT_THAT(boxes.messages, ElementsAre("Экспорт завершен"));
    EXPECT_TRUE(folder.exists("out.txt") && folder.exists(kSend + "c00001.req"));
}

// The changed Note is written back to the ini file, while the rows stay marked and the earlier
// output stays in place.
TEST_F(Exporting, ExitCodeZeroOnlySavesTheSettings)
{
    run("Module = export.qlx\nFlags = 1\n", 0);
    EXPECT_THAT(readText(kUser + "plugin.ini"), testing::HasSubstr("Note = text"));
    EXPECT_THAT(markedRows(list()), ElementsAre("order", "letter"));
    EXPECT_TRUE(folder.exists("out.txt"));
}

// A module that cannot be loaded and a user without the right both stop the export before the old
// output is touched. Only the third run, with module and right in place, removes it.
TEST_F(Exporting, TheOldOutputGoesOnlyWhenTheRunStarts)
{
    run("Module = none.qlx\n", 1);
    setRights(account::Right::View);
    run("Module = export.qlx\n", 1);
    EXPECT_THAT(boxes.errors, ElementsAre("Ошибка загрузки модуля 'none.qlx'", "Действие запрещено"));
    EXPECT_TRUE(folder.exists("out.txt"));

    setRights(account::Right::Export);
    run("Module = export.qlx\n", 1);
    EXPECT_FALSE(folder.exists("out.txt"));
    EXPECT_THAT(shownRows(list()), ElementsAre("order", "letter"));
}

TEST_F(Exporting, AnEarlierOutputThatCannotGoStopsTheRun)
{
    // Held open until the test ends, so the file is busy during the whole run.
    const auto heldByTheImporter = platform::File::open(folder.path("out.txt"));
    run("Module = export.qlx\nFlags = 1\n", 1);
    EXPECT_THAT(boxes.errors, ElementsAre("Файл занят другим пользователем", "Экспорт не выполнен"));
    EXPECT_THAT(boxes.messages, IsEmpty());
    EXPECT_EQ(folder.read("out.txt"), "earlier");
    EXPECT_THAT(shownRows(list()), ElementsAre("order", "letter"));
}

TEST_F(Exporting, SaysWhyAnEarlierOutputCannotGo)
{
    std::filesystem::remove(folder.path("out.txt"));
    // Puts a folder with a file in it where the output should be. It cannot be removed like a
    // file, and the system's reason must appear in the message.
    folder.write("out.txt/kept", "");
    run("Module = export.qlx\n", 1);
    ASSERT_EQ(boxes.errors.size(), 2U);
    EXPECT_THAT(boxes.errors[0], testing::StartsWith("Ошибка записи на диск\n"));
    EXPECT_THAT(boxes.errors[0], testing::HasSubstr("out.txt: " + std::string(std::strerror(EISDIR))));
    EXPECT_EQ(boxes.errors[1], "Экспорт не выполнен");
    EXPECT_TRUE(folder.exists("out.txt/kept"));
}

// The name is passed by reference and keeps its value between calls, so it grows from "д" to "дд".
// The list ends when the function returns false.
TEST(FormServices, AScriptFillsAList)
{
    const test::UserFolder user;
    user.writeScript("list.qlx", R"(
        int days(pointer list, int counter, string& name, string& value)
        {
            name = name + "д";
            value = "v";
            return counter < 2;
        })");
    wxf::WXObject list;
    std::vector<WinText> lines;
    EXPECT_TRUE(_makeWXFList(list, "days", *core::_loadProgram(user.folder.path("list.qlx")), lines));
    EXPECT_THAT(lines, ElementsAre("д=v"_win, "дд=v"_win));
}

using FileButton = ListFixture;

// Three modes, but only two windows: "print" is unknown, opens nothing and returns false. The save
// window is closed without a choice, so the field is set just once, by the open window.
TEST_F(FileButton, PutsTheChosenNameIntoItsField)
{
    addOrder("order");
    show();
    const std::string chosen = folder.write("Выписка.txt", "");
    test::ModalScript script;
    // Each step serves one modal window, in the order in which they open.
    script.then([&](QWidget& window) {
        EXPECT_EQ(window.windowTitle(), "Файл");
        test::typeText(QString::fromStdString(chosen) + '\n');
    });
    script.then([](QWidget& window) {
        EXPECT_EQ(dynamic_cast<QFileDialog&>(window).acceptMode(), QFileDialog::AcceptSave);
        window.close();
    });

    onForm = [](wxf::WXDialog& page) {
        page.addObject().name = "FileName";
        wxf::WXObject button;
        for (const std::string mode : {"open", "save", "print"}) {
            button.params = {"FileName", mode, "Файл"_dos, "Тексты|*.txt"_dos};
            EXPECT_EQ(_wxfFileSelect(button), mode != "print");
        }
    };
    send(Command::View);
    EXPECT_THAT(viewsSet, ElementsAre(chosen));
}

// Names and masks alternate, whether split by "|" within a part or given as parts of their own.
// Semicolons become spaces, "*.*" becomes "*", and a mask already written in the name is not
// repeated.
TEST(FormServices, FileFiltersBecomeQts)
{
    const std::vector<std::string> parts = {"Тексты (*.txt)|*.txt;*.doc"_dos, "All", "*.*"};
    EXPECT_EQ(nameFilters(parts), QStringList({"Тексты (*.txt *.doc)", "All (*)"}));
}

}  // namespace
}  // namespace docdesk
