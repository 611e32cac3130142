#include "crypto/alpha/keys/reserve_copy.h"

#include "account/user.h"
#include "crypto/alpha/keys/key_library.h"
#include "platform/certs/carrier.h"
#include "platform/certs/certificate.h"
#include "platform/certs/keys.h"
#include "platform/certs/trust.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace sealalpha {
namespace {

using platform::certs::Code;

constexpr int kFailed = 1;

int fail(const WinText& text)
{
    wxf::wxfWinErrorMessage(text);
    return kFailed;
}

/// The folder on the disk that a carrier path, which may name the floppy or a token, stands for.
std::string realFolder(const std::string& path)
{
    auto folder = platform::certs::carrierFolder(path);
    return folder ? std::move(folder).value() : withSeparator(path);
}

/// The authorities and the revocation lists go with the keys, so that the copy checks what the original checks.
bool copyTrust(const std::string& from, const std::string& to)
{
    const std::string authorities = realFolder(platform::certs::authorityFolder(from));
    for (const std::string& file : platform::certs::certificateFiles(authorities)) {
        const auto certificate = platform::certs::Certificate::readFile(file);
        if (!certificate || !platform::certs::storeCertificate(platform::certs::authorityFolder(to), *certificate))
            return false;
    }
    // A token has no place for the lists: its names are numbers.
    if (platform::certs::isTokenPath(to))
        return true;
    const std::string lists = realFolder(platform::certs::revocationFolder(from));
    const std::string target = realFolder(platform::certs::revocationFolder(to));
    for (const platform::FileInfo& list : platform::listFolder(lists)) {
        if (!list.isFolder &&
            !(platform::createFolders(target) && platform::copyFile(lists + list.name, target + list.name)))
            return false;
    }
    return true;
}

Code copyAll(const std::string& from, const std::string& to)
{
    if (const Code code = platform::certs::copyCarrier(from, to); code != Code::Ok)
        return code;
    return copyTrust(from, to) ? Code::Ok : Code::WriteFailed;
}

void removeTree(const std::string& folder)
{
    for (const platform::FileInfo& item : platform::listFolder(folder)) {
        if (item.isFolder)
            removeTree(withSeparator(folder + item.name));
        else
            platform::removeFile(folder + item.name);
    }
    platform::removeFolder(folder);
}

/// Whether the drive still holds the carrier that was to be copied off it: then it was not changed for the reserve.
bool holdsSameKeys(const std::string& drive, const std::string& copy)
{
    const auto onDrive = platform::certs::listKeys(drive);
    const auto copied = platform::certs::listKeys(copy);
    if (!onDrive || !copied || onDrive->size() != copied->size())
        return false;
    for (std::size_t index = 0; index < onDrive->size(); ++index) {
        if ((*onDrive)[index].name != (*copied)[index].name)
            return false;
    }
    return true;
}

// A floppy is copied to another through a folder of the user's, and the reserve disk is emptied only when the keys are
// safe there and another disk is in the drive. When the last copy fails, that folder keeps the keys.
int copyFloppyToFloppy(const std::string& from)
{
    const std::string temporary = account::getUserPath() + "mp_rv\\";
    if (platform::isFolder(temporary))
        removeTree(temporary);
    if (!platform::createFolders(temporary))
        return fail("Временный каталог создать не удалась."_win);
    if (copyAll(from, temporary) != Code::Ok) {
        removeTree(temporary);
        return fail("Копирование ключей во временный каталог не удалось."_win);
    }
    wxf::wxfWinShowMessage(
        "Вставьте резервную дискету.\nВнимание !\nВсе данные на резервной дискете будут удалены."_win);
    const std::string drive = "a:\\";
    if (holdsSameKeys(drive, temporary)) {
        removeTree(temporary);
        return fail("Очистка резервной дискеты не удалась."_win);
    }
    if (platform::certs::createCarrier(drive, true) != Code::Ok)
        return fail("Очистка резервной дискеты не удалась."_win);
    if (copyAll(temporary, drive) != Code::Ok)
        return fail("Резервное копирование выполнить не удалось."_win);
    removeTree(temporary);
    return 0;
}

}  // namespace

int makeReserveCopy(std::string_view from, std::string_view to)
{
    const KeyLibrary library(from);
    if (!library)
        return library.code();
    const std::string source = resolved(withSeparator(from));
    const std::string target = resolved(withSeparator(to));
    if (platform::certs::isFloppyPath(from) && platform::certs::isFloppyPath(to)) {
        if (const int code = copyFloppyToFloppy(source); code != 0)
            return code;
    } else if (source == target) {
        return fail("Резервное копирование выполнить не удалось."_win);
    } else if (const Code code = copyAll(source, target); code != Code::Ok) {
        if (platform::certs::isTokenPath(to)) {
            libraryError(code, "Копирование ключевого носителя"_win);
            return platform::certs::number(code);
        }
        return fail("Резервное копирование выполнить не удалось."_win);
    }
    const Code check = platform::certs::checkCarrier(platform::certs::isFloppyPath(to) ? "a:\\" : target);
    if (check != Code::Ok) {
        libraryError(check, "Инициализация резервной копии библиотеки"_win);
        return platform::certs::number(check);
    }
    wxf::wxfWinShowMessage("Резервное копирование выполнено успешно."_win);
    return 0;
}

int checkCryptoDrive(std::string_view carrierPath, const WinText& signName)
{
    if (platform::certs::isTokenPath(carrierPath)) {
        if (platform::certs::tokenPresent(carrierPath))
            return 0;
        return fail("Устройство eToken с ключом для "_win + signName +
                    "не найдено.\n Пожалуйста установите устройство и повторите попытку."_win);
    }
    if (!platform::certs::isFloppyPath(carrierPath))
        return 0;
    while (platform::listFolder(realFolder("a:\\")).empty()) {
        if (!wxf::wxfAnswerMessage(
                formatText("Вставте пожалуйста дискету с ключами для %s.\n Продолжить ?"_dos, WIN2DOS(signName))))
            return kFailed;
    }
    return 0;
}

}  // namespace sealalpha
