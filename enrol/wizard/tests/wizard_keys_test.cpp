/*
 * Drives the real wizard window by key presses and clicks from an empty organisation to the
 * printed forms, then checks what the run left behind: the key record in the settings, the queued
 * letter and the text of the captured PDF. The fixture fills the user folder before a window
 * exists, and the key dialogs are answered by a script queued ahead of the click that opens them.
 * Steps are asserted between moves, because the following inputs are looked up by name on the page
 * then shown.
 */
#include "account/user.h"
#include "enrol/wizard/accounts_page.h"
#include "enrol/wizard/data_module.h"
#include "enrol/wizard/tests/key_dialogs.h"
#include "enrol/wizard/wizard_window.h"
#include "kernel/data/taskfile/task_ini.h"
#include "kernel/report/compiled_form.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/printing/pdf_capture.h"
#include "tests/support/pdf/pdf_text.h"
#include "tests/support/qt/windows.h"
#include "tests/support/user/user_folder.h"
#include "tools/stencilc/compiler.h"
#include "view/host.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gmock/gmock.h>

namespace enrolwizard {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

/// A new organisation registers one signature through the whole wizard, the keys made on the way.
class WizardKeys : public testing::Test, protected test::UserFolder {
protected:
    WizardKeys()
    {
        wxf::setMainModule("frontdesk.dll");
        // The stencil source is UTF-8, so it is turned into DOS text before compiling; the encoded
        // result goes to the data folder, in place before a test prints.
        const auto source =
            platform::readFile(platform::storedPath(test::sourcePath("starter/installation/DATA/enrolwizard.stencil")));
        folder.write(kData + "enrolwizard.sds",
                     core::sds::encode(stencilc::compileScript(platform::dosFromUtf8(source.value()))));
        writeText(kUser + "printer.ini", "[PAGE_END]\nCommand = @PAGE_END\n");
    }

    template <class Widget>
    static Widget& input(TfMain& window, const char* name)
    {
        // A widget of another type under the same name counts as missing. The throw stops the test
        // with the name as its message, since a reference cannot stand for nothing.
        auto* found = window.findChild<Widget*>(name);
        if (!found)
            throw std::runtime_error(name);
        return *found;
    }

    static void makeKey(TfMain& window)
    {
        ::test::ModalScript script;
        // The three answers are used in this order, and they must be queued before the click that
        // brings up the dialogs.
        script.then(ownerStep("Иванов", "Иван", "Петрович")).then(foldersStep()).then(passportStep("45 01 123456"));
        test::clickButton(window, "Создать ключ");
        // The wizard is made active again so that the next key presses reach it.
        test::showActive(window);
    }

    // The folder belongs to a base class, so it exists before this member asks it for a path.
    const printing::PdfCapture capture{folder.path("printed.pdf")};
};

TEST_F(WizardKeys, KeepTheKeyMadeBeforeGoingBackAndStoreItOnceTheRequestIsQueued)
{
    Tdm module;
    TfMain window(module);
    window.setUpForMode(WizardMode::NewOrganisation);
    test::showActive(window);
    test::pressKey(Qt::Key_F3);
    ASSERT_EQ(window.step(), 2);
    input<QLineEdit>(window, "DBEdit1").setText("ООО \"Ромашка\"");
    input<QPlainTextEdit>(window, "DBMemo1").setPlainText("Москва, ул. Ленина, 1");
    input<QLineEdit>(window, "DBEdit2").setText("Москва");
    input<QPlainTextEdit>(window, "DBMemo3").setPlainText("Свидетельство 77 N 0001");
    input<QLineEdit>(window, "DBEdit7").setText("+7 495 123-45-67");
    test::pressKey(Qt::Key_F3);
    ASSERT_EQ(window.step(), 3);
    // An empty optional means the account was taken; without the spaces the number has 20 digits.
    EXPECT_EQ(addAccount(module, "40702 810 9 00000000001"), std::nullopt);
    test::pressKey(Qt::Key_F3);
    test::pressKey(Qt::Key_F3);
    ASSERT_EQ(window.step(), 7);

    makeKey(window);
    // Leaving the keys step and returning must neither lose the key nor list it twice, hence the
    // exact count of one below.
    test::pressKey(Qt::Key_F2);
    ASSERT_EQ(window.step(), 6);
    test::pressKey(Qt::Key_F3);
    ASSERT_EQ(window.step(), 7);
    const auto& keys = input<QTreeWidget>(window, "lv");
    ASSERT_EQ(keys.topLevelItemCount(), 1);
    EXPECT_EQ(keys.topLevelItem(0)->text(0), "Иванов Иван Петрович");
    test::saveScreenshot(window, "enrolwizard-keys-step");

    test::pressKey(Qt::Key_F3);
    ASSERT_EQ(window.step(), 8);
    // The organisation signs with two signatures, and the one key is the first.
    EXPECT_THAT(test::labelsOf(window).toStdString(),
                HasSubstr("Ни один ключ не получит вторую подпись, а документы организации подписываются двумя "
                          "подписями"));
    test::saveScreenshot(window, "enrolwizard-sending-step");
    test::clickButton(window, "Создать запрос на регистрацию");
    ASSERT_EQ(window.step(), 9);
    test::clickButton(window, "Печать бланков регистрации");
    test::showActive(window);
    test::pressKey(Qt::Key_F3);
    EXPECT_EQ(window.result(), QDialog::Accepted);

    // Read after the wizard has closed; text in the settings is DOS encoded, so the Cyrillic
    // values are compared as DOS literals.
    const core::SimpleSection& stored = account::getZBR_INIT()->section("KeyMP");
    ASSERT_EQ(stored.getCount(), 1);
    EXPECT_EQ(stored.at(0)->asString("IdentRSA"), "Иванов Иван Петрович"_dos);
    EXPECT_EQ(stored.at(0)->asString("StatRSA"), "0");
    EXPECT_EQ(stored.at(0)->asString("KeyPath"), "mespro\\ИвановИП\\"_dos);
    EXPECT_EQ(stored.at(0)->asString("PNum"), "45 01 123456");
    EXPECT_THAT(columnOf("TYPE"), ElementsAre("264"));
    const auto pages = test::pdfTexts(capture.file());
    ASSERT_EQ(pages.size(), 2U);
    EXPECT_THAT(pages[1], HasSubstr("Владелец ключа: Иванов Иван Петрович"));
    EXPECT_THAT(boxes.errors, testing::IsEmpty());
}

}  // namespace
}  // namespace enrolwizard
