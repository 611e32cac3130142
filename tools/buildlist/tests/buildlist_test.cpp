/*
 * Checks the file list of buildlist at two levels: listFiles() directly, and the window that shows
 * its rows. The VersionList fixture fills a temporary folder with small dummy files and copies of
 * two built binaries, all stamped with one fixed time, so that rows can be compared as exact text.
 * Two further tests run over the real build folder instead, where other files may lie, and so look
 * only for what must be there. The window tests also depend on the mask kept in the settings,
 * which outlives a window.
 */
#include "platform/os/file_system.h"
#include "tests/support/folders.h"
#include "tests/support/qt/windows.h"
#include "tools/buildlist/version_list.h"
#include "tools/buildlist/version_window.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gmock/gmock.h>
#include <sys/stat.h>

namespace buildlist {
namespace {

using testing::_;
using testing::ElementsAre;
using testing::FieldsAre;

/// 3 February 2026, 04:05:06 UTC: every part has one digit but the year.
std::time_t writtenAt()
{
    // Months count from 0 and years from 1900, so 1 is February and 126 is 2026. timegm() takes
    // the parts as UTC, whatever the zone of the machine.
    std::tm time{.tm_sec = 6, .tm_min = 5, .tm_hour = 4, .tm_mday = 3, .tm_mon = 1, .tm_year = 126};
    return timegm(&time);
}

class VersionList : public testing::Test {
protected:
    VersionList()
    {
        // Each holds five bytes and no version, hence the size "5" and the empty version in the
        // expected rows. The last two are there to be left out: a hidden file and one inside a
        // folder whose own name ends in .dll.
        for (const char* name : {"a.EXE", "b.dll", "c.zbl", "readme.txt", ".hidden.so", "sub.dll/inner.so"})
            add(name, "12345");
        add("corelib.so", readBinary("corelib.so"));
        // Copied under a name without a dot, to be found by the mask item "*.".
        add("prog", readBinary("enlist"));
    }

    void add(const std::string& name, const std::string& bytes) const
    {
        folder_.write(name, bytes);
        // Access time and modification time, in this order. They are set after the write, which
        // would otherwise renew them.
        const timespec times[] = {{writtenAt(), 0}, {writtenAt(), 0}};
        // ASSERT_EQ needs a function returning void, so it could not stand in the constructor
        // itself.
        ASSERT_EQ(utimensat(AT_FDCWD, folder_.path(name).c_str(), times, 0), 0);
    }

    static std::string readBinary(const char* name) { return platform::readFile(test::binPath(name)).value(); }

    static std::string sizeOf(const char* name) { return std::to_string(readBinary(name).size()); }

    test::TempFolder folder_;
};

TEST_F(VersionList, TheDefaultMaskFindsProgramsAndLibrariesOfBothKinds)
{
    // a.EXE shows that case does not matter to the mask, and readme.txt is absent because no item
    // fits it.
    EXPECT_THAT(listFiles(kDefaultMask, folder_.path()),
                ElementsAre(FieldsAre("a.EXE", "", "5", "3.2.2026", "4:5:6"), FieldsAre("b.dll", "", "5", _, _),
                            FieldsAre("c.zbl", "", "5", _, _),
                            FieldsAre("corelib.so", DESK_FILE_VERSION, sizeOf("corelib.so"), "3.2.2026", "4:5:6"),
                            FieldsAre("prog", DESK_FILE_VERSION, sizeOf("enlist"), _, _)));
}

TEST_F(VersionList, TakesEachItemOfTheMaskInTurn)
{
    const auto names = [&](std::string_view mask) {
        std::vector<std::string> found;
        for (const FileRow& row : listFiles(mask, folder_.path()))
            found.push_back(row.name);
        return found;
    };
    // Blanks around items and empty items are ignored, and the rows follow the order of the items,
    // not of the names.
    EXPECT_THAT(names(" *.txt ,, \t*.SO,"), ElementsAre("readme.txt", "corelib.so"));
    // A file that fits two items is listed twice.
    EXPECT_THAT(names("*.so, corelib.*"), ElementsAre("corelib.so", "corelib.so"));
    // The folder part comes back in the name with the separator that the mask used.
    EXPECT_THAT(names("sub.dll\\*.so, sub.dll/*"), ElementsAre("sub.dll\\inner.so", "sub.dll/inner.so"));
    EXPECT_THAT(names("p*., *"), ElementsAre("prog", "a.EXE", "b.dll", "c.zbl", "corelib.so", "prog", "readme.txt"));
    EXPECT_THAT(names("missing/*, *.none, "), ElementsAre());
}

TEST(BuiltPrograms, AreListedWithOurVersion)
{
    // Whatever else has been built beside these, each program and library of the build carries the note.
    std::map<std::string, std::string> versions;
    for (const FileRow& row : listFiles(kDefaultMask, test::binPath("")))
        versions[row.name] = row.version;
    // Without these names the loop below would also pass on an empty list.
    for (const char* name : {"corelib.so", "platformos.so", "platformui.so", "buildlist", "enlist"})
        EXPECT_TRUE(versions.contains(name)) << name;
    for (const auto& [name, version] : versions)
        EXPECT_EQ(version, DESK_FILE_VERSION) << name;
    EXPECT_FALSE(versions.contains("tests"));
}

TEST_F(VersionList, TheWindowKeepsItsMaskAndShowsTheListAsText)
{
    {
        // This window is destroyed before the second is made, so the mask can reach the second
        // only through the settings. The first expectation needs settings with no mask stored yet.
        TfMain window(folder_.path());
        auto* mask = window.findChild<QLineEdit*>();
        EXPECT_EQ(mask->text(), "*.exe, *.dll, *.zbl, *.so, *.");
        test::showActive(window);
        mask->setFocus();
        mask->selectAll();
        test::typeText("*.txt, *.so\n");
    }

    TfMain window(folder_.path());
    window.show();
    EXPECT_EQ(window.findChild<QLineEdit*>()->text(), "*.txt, *.so");
    // A new window lists nothing until the refresh button is clicked.
    EXPECT_EQ(window.findChild<QTableView*>()->model()->rowCount(), 0);
    test::clickButton(window, "Обновить");
    const QAbstractItemModel& grid = *window.findChild<QTableView*>()->model();
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_EQ(grid.index(1, 0).data(), "corelib.so");
    EXPECT_EQ(grid.index(1, 1).data(), DESK_FILE_VERSION);
    EXPECT_EQ(grid.headerData(3, Qt::Horizontal), "Дата");

    test::ModalScript script;
    script.then([&](QWidget& memo) {
        EXPECT_EQ(memo.windowTitle(), "Текстовый вид");
        // Fields are joined by single spaces without padding, so the empty version of readme.txt
        // leaves two spaces before its size.
        EXPECT_EQ(memo.findChild<QPlainTextEdit*>()->toPlainText(),
                  QString("readme.txt  5 3.2.2026 4:5:6\ncorelib.so %1 %2 3.2.2026 4:5:6\n")
                      .arg(DESK_FILE_VERSION, sizeOf("corelib.so").c_str()));
        test::saveScreenshot(memo, "buildlist-text");
        memo.close();
    });
    test::clickButton(window, "I");
    test::clickButton(window, "Выход");
    EXPECT_FALSE(window.isVisible());
}

TEST(BuildlistWindow, ListsTheBuiltPrograms)
{
    TfMain window(test::binPath(""));
    // Another test of this process may have left its own mask in the settings.
    window.findChild<QLineEdit*>()->setText(QString::fromUtf8(kDefaultMask.data(), kDefaultMask.size()));
    test::showActive(window);
    test::clickButton(window, "Обновить");
    const QAbstractItemModel& grid = *window.findChild<QTableView*>()->model();
    const QModelIndexList programs = grid.match(grid.index(0, 0), Qt::DisplayRole, "enlist", 1, Qt::MatchExactly);
    ASSERT_EQ(programs.size(), 1);
    EXPECT_EQ(grid.index(programs.front().row(), 1).data(), DESK_FILE_VERSION);
    // Five rows at least, as many as the names that BuiltPrograms requires.
    EXPECT_GT(grid.rowCount(), 4);
    test::saveScreenshot(window, "buildlist");
}

}  // namespace
}  // namespace buildlist
