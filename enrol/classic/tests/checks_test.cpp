#include "enrol/classic/checks.h"
#include "enrol/classic/key_folder.h"

#include "platform/os/path_resolver.h"
#include "tests/support/folders.h"
#include "tests/support/qt/windows.h"

#include <gmock/gmock.h>

namespace enrolclassic {
namespace {

std::string utf8(const std::optional<WinText>& error)
{
    return error ? platform::toUtf8(*error) : "";
}

TEST(Checks, RefusesAnOrganisationWithoutNameOrWithAShortAccount)
{
    const struct {
        const char* name;
        const char* account;
        const char* error;
    } cases[] = {
        {"ООО \"Ромашка\"", "40702 810 0 00000000001", ""},
        {"ООО \"Ромашка\"", "40702 810 0 0000000000 ", "Длина счета меньше 20-ти знаков"},  // 19 digits
        {"ООО \"Ромашка\"", "", "Длина счета меньше 20-ти знаков"},
        {"", "40702 810 0 00000000001", "Введите наименование организации"},
    };
    for (const auto& [name, account, error] : cases) {
        const OrgRow row{platform::winFromUtf8(name), platform::winFromUtf8(account)};
        EXPECT_EQ(utf8(organisationError(row)), error) << account;
    }
}

TEST(Checks, WantsAKeyNameAndThePasswordTwiceAlike)
{
    const struct {
        QString name, password, repeat;
        const char* error;
    } cases[] = {
        {"Иванов", "пароль", "пароль", ""},
        {"  ", "пароль", "пароль", "Введите имя ключа"},
        {"Иванов", "пароль", "пароли", "Повторный ввод пароля не совпадает с основным."},
        {"Иванов", "", "", "Введите пароль ключа"},
        // Neither code page has it: the key would be locked under another password than the one typed.
        {"Иванов", "пароль€漢", "пароль€漢", "Пароль содержит символы, которых нет в кодировке Windows"},
    };
    for (const auto& [name, password, repeat, error] : cases)
        EXPECT_EQ(utf8(keyError(name, password, repeat)), error) << password;
}

TEST(Checks, TakesKeyFoldersAsAbsoluteFoldersThatExist)
{
    const test::TempFolder folder;
    const std::string keys = folder.write("ключи/readme.txt", "");
    const std::string stored = platform::storedPath(folder.path("ключи"));

    const std::string made = keyFolderOf(QString::fromStdString(folder.path("ключи")));
    EXPECT_EQ(made, stored + "/");
    EXPECT_FALSE(keyFolderError(made));
    EXPECT_EQ(utf8(keyFolderError(keyFolderOf(QString::fromStdString(folder.path("нет"))))),
              "Укажите диреторию ключей");
    EXPECT_EQ(utf8(keyFolderError(keyFolderOf(""))), "Укажите диреторию ключей");
    EXPECT_EQ(keyFolderOf("a:"), "a:\\") << "the floppy is left for the carrier layer to map";
}

}  // namespace
}  // namespace enrolclassic
