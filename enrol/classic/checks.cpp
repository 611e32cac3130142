#include "enrol/classic/checks.h"

#include "enrol/classic/key_folder.h"
#include "platform/ui/text.h"

#include <algorithm>

namespace enrolclassic {

std::optional<WinText> organisationError(const OrgRow& row)
{
    if (row.name.empty())
        return "Введите наименование организации"_win;
    if (std::ranges::count_if(row.account.bytes(), [](char character) { return character != ' '; }) < kAccountDigits)
        return "Длина счета меньше 20-ти знаков"_win;
    return std::nullopt;
}

std::optional<WinText> keyFolderError(std::string_view keyFolder)
{
    if (keyFolder.empty() || !keyFolderExists(keyFolder))
        return "Укажите диреторию ключей"_win;
    return std::nullopt;
}

std::optional<WinText> keyError(const QString& name, const QString& password, const QString& repeat)
{
    if (name.trimmed().isEmpty())
        return "Введите имя ключа"_win;
    if (password != repeat)
        return "Повторный ввод пароля не совпадает с основным."_win;
    if (password.isEmpty())
        return "Введите пароль ключа"_win;
    if (ui::toQString(ui::toWin(password)) != password)
        return "Пароль содержит символы, которых нет в кодировке Windows"_win;
    return std::nullopt;
}

std::optional<WinText> requestError(const contracts::NameFields& fields)
{
    if (fields.commonName.empty())
        return "Введите полное имя клиента"_win;
    return std::nullopt;
}

}  // namespace enrolclassic
