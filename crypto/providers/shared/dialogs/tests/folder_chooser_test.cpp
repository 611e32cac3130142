#include "crypto/providers/shared/dialogs/folder_chooser.h"
#include "crypto/providers/shared/dialogs/tests/support/opened_folder.h"
#include "platform/certs/carrier.h"
#include "platform/os/encoding.h"
#include "platform/ui/paths.h"
#include "tests/support/folders.h"
#include "tests/support/qt/windows.h"

#include <QLineEdit>
#include <QTreeView>
#include <algorithm>
#include <filesystem>
#include <gmock/gmock.h>

namespace providers {
namespace {

/// A stored path as the older settings spell it: backslashes, and capitals where the disk has none.
std::string spelledByDos(const std::string& realPath)
{
    std::string stored = ui::storedPath(QString::fromStdString(realPath));
    std::ranges::replace(stored, '/', '\\');
    std::ranges::transform(stored, stored.begin(), [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; });
    return stored;
}

class FolderChooser : public testing::Test {
protected:
    FolderChooser()
    {
        for (const char* folder : {"a/b/keys/deeper", "a/b/another", "Ключи/Директор/cert", "FLOPPY/Бухгалтер"})
            std::filesystem::create_directories(temp.path(folder));
        platform::certs::setCarrierFolders({.floppy = ui::storedPath(QString::fromStdString(temp.path("FLOPPY")))});
    }
    ~FolderChooser() override { platform::certs::setCarrierFolders({}); }

    [[nodiscard]] std::string real(std::string_view name) const { return temp.path(name); }

    test::TempFolder temp;
    test::ModalScript script;
};

TEST_F(FolderChooser, OpensTheTreeAtTheGivenFolderExpandedDownToIt)
{
    const struct {
        std::string start;
        std::string opened;  ///< Real name inside the temporary folder.
        std::string shown;
    } cases[] = {
        {ui::storedPath(QString::fromStdString(real("a/b/keys"))), "a/b/keys", "a/b/keys"},
        {spelledByDos(real("Ключи/Директор")), "Ключи/Директор", "Ключи/Директор"},
        {spelledByDos(real("a/b/keys/")), "a/b/keys", "a/b/keys"},
        {"a:\\Бухгалтер"_dos, "FLOPPY/Бухгалтер", "FLOPPY/Бухгалтер"},
        {"A:", "FLOPPY", "FLOPPY"},
        {ui::storedPath(QString::fromStdString(real("a/b/none/yet"))), "a/b", "a/b/none/yet"},
    };
    for (const auto& [start, opened, shown] : cases) {
        script.then([&, &opened = opened, &shown = shown](QWidget& chooser) {
            EXPECT_EQ(chooser.windowTitle(), "Выбор диретории ключей");
            EXPECT_EQ(test::openedFolder(chooser), QString::fromStdString(real(opened)));
            EXPECT_EQ(chooser.findChild<QLineEdit*>()->text(), QString::fromStdString(real(shown)));
            if (opened.starts_with("Ключи"))
                test::saveScreenshot(chooser, "folder-chooser");
            test::clickButton(chooser, "Выбор");
        });
        EXPECT_EQ(chooseFolder("Выбор диретории ключей", start), QString::fromStdString(real(shown))) << opened;
    }
}

TEST_F(FolderChooser, GivesTheFolderChosenInTheTreeOrNothingWhenCancelled)
{
    const std::string start = ui::storedPath(QString::fromStdString(real("Ключи/Директор/cert")));
    script.then([](QWidget& chooser) {
        chooser.findChild<QTreeView*>()->setFocus();
        test::pressKey(Qt::Key_Left);
        test::clickButton(chooser, "Выбор");
    });
    EXPECT_EQ(chooseFolder("Выбор", start), QString::fromStdString(real("Ключи/Директор")));

    script.then([](QWidget& chooser) {
        chooser.findChild<QTreeView*>()->setFocus();
        test::pressKey(Qt::Key_Left);
        test::clickButton(chooser, "Отмена");
    });
    EXPECT_EQ(chooseFolder("Выбор", start), std::nullopt);

    script.then([](QWidget&) { test::pressKey(Qt::Key_Escape); });
    EXPECT_EQ(chooseFolder("Выбор", start), std::nullopt);
}

}  // namespace
}  // namespace providers
