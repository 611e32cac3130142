/*
 * Covers the life of a key outside the queues: making it, reading it, changing its password,
 * printing its card, choosing its folders and using it through the command entry. The key and
 * command tests work on real files in a temporary folder and call the same entries as the program
 * does. Dates and short folder names are checked as plain functions, by tables of cases. The
 * folder dialog is driven by a script that acts once the dialog is open.
 */
#include "crypto/gamma/dialogs/key_folders.h"
#include "crypto/gamma/keys/key_entries.h"
#include "crypto/gamma/tests/support/token_user.h"
#include "crypto/providers/shared/dialogs/shown_folder.h"
#include "kernel/report/compiled_form.h"
#include "platform/os/encoding.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "platform/ui/paths.h"
#include "tests/support/folders.h"
#include "tests/support/qt/windows.h"
#include "tools/stencilc/compiler.h"
#include <QDialog>

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <filesystem>

namespace sealgamma {
namespace {

using contracts::FileOperation;
using std::chrono::year_month_day;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

class KeyEntries : public testing::Test, protected TokenUser {};

TEST_F(KeyEntries, MakeReadAndProtectAKey)
{
    const std::string other = platform::storedPath(folder.path("KEYS/other"));
    ASSERT_TRUE(platform::createFolders(other));
    // Public and secret parts go into one folder here, so that a single file can be removed below.
    const auto made = entry(contracts::kMakeKey)(other, other, "Иванов"_win, "пароль1"_win, "01.02.2026", "01.02.2027");
    ASSERT_TRUE(made);
    EXPECT_THAT(made->keyId, testing::MatchesRegex("[0-9A-F]{64}"));
    EXPECT_EQ(made->publicKey.size(), 200U);

    // The public record alone: no secret file, no password.
    const std::string secret = folder.read("KEYS/other/seckeys.ukt");
    ASSERT_TRUE(std::filesystem::remove(folder.path("KEYS/other/seckeys.ukt")));
    const auto read = entry(contracts::kKeyInfo)(other, std::nullopt, "Иванов"_win, {});
    ASSERT_TRUE(read);
    EXPECT_EQ(read->keyId, made->keyId);
    // Both dates are joined to compare them at once: the day of creation, then the last day.
    EXPECT_EQ(read->created + read->valid, "01.02.202601.02.2027");
    folder.write("KEYS/other/seckeys.ukt", secret);

    EXPECT_FALSE(entry(contracts::kChangePassword)(other, "Иванов"_win, "не тот"_win, "новый"_win));
    // A refused change must leave the secret file as it was, byte for byte.
    EXPECT_EQ(folder.read("KEYS/other/seckeys.ukt"), secret);
    EXPECT_FALSE(
        entry(contracts::kKeyInfo)(platform::storedPath(folder.path("absent")), std::nullopt, "Иванов"_win, {}));
    EXPECT_TRUE(entry(contracts::kChangePassword)(other, "Иванов"_win, "пароль1"_win, "новый"_win));
    EXPECT_TRUE(entry(contracts::kKeyInfo)(other, other, "Иванов"_win, "новый"_win));
    // Two errors in the order of the calls: the wrong old password, then the folder that does not
    // exist. Reading with the new password in between adds none.
    EXPECT_THAT(boxes.errors,
                ElementsAre("Пароль не верен", "Ошибка открытия файла с ключами\nПроверьте наличие файла"));
    EXPECT_FALSE(
        entry(contracts::kMakeKey)(other, other, WinText::fromBytes(std::string(70, 'x')), "пароль1"_win, "1", "2"));
    // The last call is refused without a message of its own, so the count stays at two.
    EXPECT_EQ(boxes.errors.size(), 2U);
}

TEST_F(KeyEntries, CardShowsTheKeyThroughTheInstallationsForm)
{
    const auto source =
        platform::readFile(platform::storedPath(test::sourcePath("starter/installation/DATA/uktcard.stencil")));
    ASSERT_TRUE(source);
    // The form is kept as a UTF-8 script, so it is turned into the DOS code page and compiled
    // before it can stand in the data folder.
    folder.write(kData + "uktcard.sds", core::sds::encode(stencilc::compileScript(platform::dosFromUtf8(*source))));
    const auto key = entry(contracts::kKeyInfo)(keys, std::nullopt, DOS2WIN(kDirector), {});
    ASSERT_TRUE(key);
    const std::string card = platform::storedPath(folder.path("card.txt"));
    ASSERT_EQ(writeCard(cardOf(kDirector, *key), card), contracts::CardResult::Printed);
    const std::string text = platform::toUtf8(folder.read("card.txt"));
    EXPECT_THAT(text, HasSubstr("Владелец ключа:  Директор "));
    EXPECT_THAT(text, HasSubstr("\r\n   " + key->keyId + " "));
    EXPECT_THAT(text, HasSubstr("Действует с 01.01.2026 по 01.01.2027"));
    // The card prints the key as pairs joined by colons. The first pair is checked here and the
    // last two below: of 200 characters they start at 196 and 198.
    EXPECT_THAT(text, HasSubstr("\r\n   " + key->publicKey.substr(0, 2) + ":"));
    EXPECT_THAT(text, HasSubstr(key->publicKey.substr(196, 2) + ":" + key->publicKey.substr(198, 2) + " "));
}

// Here the form is not put into the data folder, so printing must stop with one error and leave no
// text file.
TEST_F(KeyEntries, CardNeedsItsForm)
{
    EXPECT_EQ(entry(contracts::kPrintCard)(cardOf("Директор"_dos, {"", "", "", "ABCDEF"})),
              contracts::CardResult::NoForm);
    EXPECT_THAT(boxes.errors, ElementsAre("Не найдена форма печати !"));
    EXPECT_FALSE(folder.exists(kUser + "ukt.txt"));
    EXPECT_EQ(cardOf("x", {"", "", "", "ABCDEF"}).publicKey, "AB:CD:EF");
}

TEST(KeyDates, ReachTheSameDayYearsLater)
{
    using namespace std::chrono;
    const struct {
        year_month_day today;
        int years;
        const char* valid;
    } cases[] = {
        {2026y / 3 / 5, 1, "05.03.2027"},
        {2026y / 3 / 5, 3, "05.03.2029"},
        {2028y / 2 / 29, 1, "28.02.2029"},
        {2028y / 2 / 29, 4, "29.02.2032"},
    };
    for (const auto& [today, years, valid] : cases)
        EXPECT_EQ(keyDates(today, years).valid, valid) << valid;
    EXPECT_EQ(keyDates(2026y / 3 / 5, 1).created, "05.03.2026");
}

TEST(KeyFolders, ShortNameTakesTheFirstWordAndInitials)
{
    const struct {
        const char *name, *folder;
    } cases[] = {
        {"Иванов Иван Петрович", "ИвановИП"},
        {"Иванов Иван", "Иванов"},
        {"Иванов", "Иванов"},
        {"Иванов Иван ", "ИвановИ"},
    };
    for (const auto& [name, folder] : cases)
        EXPECT_EQ(platform::toUtf8(shortFolderName(platform::dosFromUtf8(name))), folder) << name;
}

// "Выбор" is the dialog's default button: Enter chooses, wherever the focus stands.
TEST(KeyFolders, EnterChoosesTheFolders)
{
    test::TempFolder temp;
    std::filesystem::create_directories(temp.path("pub"));
    std::filesystem::create_directories(temp.path("sec"));
    const KeyFolders proposal{ui::storedPath(QString::fromStdString(temp.path("pub"))),
                              ui::storedPath(QString::fromStdString(temp.path("sec")))};
    test::ModalScript script;
    // The focus may have passed over another button: it is the default only while it holds the focus.
    for (const char* focus : {"", "dirEditPub", "dirEditSec", "radio", "past the other button"}) {
        SCOPED_TRACE(focus);
        // Queued before the dialog opens, because chooseKeyFolders does not return until it is
        // closed.
        script.then([&](QWidget& dialog) {
            EXPECT_EQ(dialog.windowTitle(), "Выбор директории ключей");
            if (std::string_view(focus) == "past the other button") {
                // The focus visits the other buttons and then returns to a line, so that a default
                // taken over for good by one of them would be noticed.
                for (QPushButton* button : dialog.findChildren<QPushButton*>())
                    if (button->text() != "Выбор")
                        button->setFocus(Qt::TabFocusReason);
                dialog.findChild<QLineEdit*>("dirEditPub")->setFocus(Qt::TabFocusReason);
            } else if (std::string_view(focus) == "radio")
                dialog.findChildren<QRadioButton*>().at(1)->setFocus();
            else if (*focus)
                dialog.findChild<QLineEdit*>(focus)->setFocus();
            test::pressKey(Qt::Key_Return);
            // If Enter did not close the dialog, it is rejected here, so the test fails at the
            // check of the result and does not hang.
            if (dialog.isVisible())
                static_cast<QDialog&>(dialog).reject();
        });
        const auto chosen = chooseKeyFolders(nullptr, proposal, "Иванов");
        ASSERT_TRUE(chosen);
        // An untouched folder still goes through its shown form and back, so the expected value is
        // made the same way.
        EXPECT_EQ(chosen->secretFolder,
                  providers::typedFolder(providers::shownFolder(proposal.secretFolder), proposal.secretFolder));
    }
}

class CommandEntry : public testing::Test, protected TokenUser {
protected:
    // Paths are given relative to the test's folder, and one key folder serves as both the public
    // and the secret one. The result is the exit code of the operation.
    int run(FileOperation operation, const std::string& in, const std::string& out, std::vector<WinText> params)
    {
        return entry(contracts::kUkt)(static_cast<int>(operation), platform::storedPath(folder.path(in)),
                                      platform::storedPath(folder.path(out)), keys, keys, params);
    }
    [[nodiscard]] std::string log() const { return folder.read("ukt_uni.log"); }

    const WinText director = DOS2WIN(kDirector);
    const WinText accountant = DOS2WIN(kAccountant);
    const WinText password = DOS2WIN(kPassword);
};

/// Works in a folder while it lives; a later test must not find itself in one that is gone.
class WorkingFolder {
public:
    explicit WorkingFolder(const std::string& path) { std::filesystem::current_path(path); }
    ~WorkingFolder() { std::filesystem::current_path(before_); }
    // A copy would restore the folder a second time, when it is destroyed.
    WorkingFolder(const WorkingFolder&) = delete;
    WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
    // Initialised before the constructor's body runs, so it holds the folder that was current
    // before the change.
    std::filesystem::path before_ = std::filesystem::current_path();
};

TEST_F(CommandEntry, SignsEncryptsAndDecryptsOneFile)
{
    // The log is written to the current folder, and log() reads it from the test's one, so the two
    // have to be the same.
    const WorkingFolder here(folder.path());
    folder.write("a.txt", "");
    ASSERT_EQ(run(FileOperation::Sign, "a.txt", "a.sig", {director, password}), 0);
    // The input is empty, so these 78 bytes are just the header and one signature.
    EXPECT_EQ(folder.read("a.sig").size(), 78U);
    // The names after the password are those of the other side: the accountant is to open the
    // file, and the director is added as well.
    ASSERT_EQ(run(FileOperation::Encrypt, "a.sig", "a.enc", {director, password, accountant, director}), 0);
    ASSERT_EQ(run(FileOperation::Decrypt, "a.enc", "a.out", {accountant, password, director}), 0);
    // Asked apart from the content, since an empty result has to be a file too.
    EXPECT_TRUE(folder.exists("a.out"));
    EXPECT_EQ(folder.read("a.out"), "");

    EXPECT_THAT(log(), HasSubstr(" ukt_make:\t--- SIGN operation\n"));
    EXPECT_THAT(log(), HasSubstr(":\tadd TO [" + win(kAccountant) + "] to context\n"));
    EXPECT_THAT(log(), HasSubstr(":\tFROM NAME - " + win(kDirector) + "\n"));
    EXPECT_THAT(log(), HasSubstr(":\tSIGN [0] - " + win(kDirector) + "\n"));
    EXPECT_THAT(log(), testing::Not(HasSubstr(win(kPassword))));

    // Starts a new log, so that the exit codes below cannot come from the operations above.
    std::filesystem::remove(folder.path("ukt_uni.log"));
    EXPECT_EQ(run(FileOperation::Decrypt, "a.enc", "b.out", {accountant, "не тот"_win, director}), 117);
    EXPECT_THAT(log(), HasSubstr(":\t-- Code exit operation [117]\n"));
    // No recipient is named, which must fail.
    EXPECT_NE(run(FileOperation::Encrypt, "a.sig", "c.enc", {director, password}), 0);
    // The number 4 is not an operation that the entry carries out. It answers -1 and adds no exit
    // line, so the log still ends with the 116 of the encryption before it.
    EXPECT_EQ(run(static_cast<FileOperation>(4), "a.sig", "d.enc", {director, password}), -1);
    EXPECT_FALSE(folder.exists("b.out") || folder.exists("c.enc") || folder.exists("d.enc"));
    EXPECT_THAT(log(), testing::EndsWith(":\t-- Code exit operation [116]\n"));
}

}  // namespace
}  // namespace sealgamma
