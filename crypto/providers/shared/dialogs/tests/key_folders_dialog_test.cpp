#include "crypto/providers/shared/dialogs/key_folders_dialog.h"
#include "platform/ui/paths.h"
#include "tests/support/folders.h"
#include "tests/support/qt/windows.h"

#include <QLineEdit>
#include <QRadioButton>
#include <filesystem>
#include <gmock/gmock.h>

namespace providers {
namespace {

class KeyFoldersDialog : public testing::Test {
protected:
    KeyFoldersDialog()
    {
        std::filesystem::create_directories(temp.path("keys"));
        std::filesystem::create_directories(temp.path("cert"));
    }

    [[nodiscard]] std::string stored(std::string_view name) const
    {
        return ui::storedPath(QString::fromStdString(temp.path(name)));
    }

    test::TempFolder temp;
    test::ModalScript script;
};

// "Выбор" is the dialog's default button: Enter chooses, wherever the focus stands.
TEST_F(KeyFoldersDialog, ChoosesOnEnterWhereverTheFocusIs)
{
    const struct {
        const char* focus;  ///< the control that has the focus when Enter is pressed; null for the dialog's own choice
        bool hardDisk;      ///< "Каталог на жестком диске" is chosen first
        std::string carrier;
    } cases[] = {
        {nullptr, false, "a:"},
        {"dirCert", false, "a:"},
        {"dirEdit", true, stored("keys")},
        {"radio", true, stored("keys")},
    };
    for (const auto& [focus, hardDisk, carrier] : cases) {
        script.then([&, focus = focus, hardDisk = hardDisk](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Выбор директории ключей");
            if (hardDisk)
                test::clickButton(dialog, "Каталог на жестком диске");
            if (focus && std::string_view(focus) == "radio")
                dialog.findChildren<QRadioButton*>().at(1)->setFocus();
            else if (focus)
                dialog.findChild<QLineEdit*>(focus)->setFocus();
            test::saveScreenshot(dialog, "TfSelectDir");
            test::pressKey(Qt::Key_Return);
        });
        const auto chosen = chooseKeyDirs(std::nullopt, {stored("keys"), stored("cert")}, {});
        ASSERT_TRUE(chosen) << (focus ? focus : "no focus");
        EXPECT_EQ(chosen->carrier, carrier) << (focus ? focus : "no focus");
        EXPECT_EQ(chosen->certificates, stored("cert") + "\\");
    }
}

}  // namespace
}  // namespace providers
