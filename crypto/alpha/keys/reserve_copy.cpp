#include "crypto/alpha/keys/reserve_copy.h"

#include "account/user.h"
#include "contracts/certificate_module.h"
#include "crypto/alpha/keys/key_library.h"
#include "crypto/providers/shared/dialogs/carrier_question.h"
#include "platform/certs/carrier.h"
#include "platform/certs/carrier_files.h"
#include "platform/certs/certificate.h"
#include "platform/certs/keys.h"
#include "platform/certs/trust.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

#include <algorithm>
#include <set>

namespace sealalpha {
namespace {

using platform::certs::Code;

constexpr int kFailed = 1;
constexpr std::string_view kFloppyRoot = "a:\\";

int fail(const WinText& text)
{
    wxf::wxfWinErrorMessage(text);
    return kFailed;
}

/// A reserve may replace an earlier reserve of the same keys, never a carrier that holds another key: it may be another
/// signature's, one that the bank has registered. The message names whose keys are there.
int refuseOccupied(const std::string& target, std::string_view shownPath)
{
    std::string text = formatText(
        "По указанному пути '%s' находятся ключи другой подписи, резервное копирование на него невозможно."_dos,
        shownPath);
    const std::vector<std::string> owners = providers::carrierOwners(target, contracts::kCertificateKeySection);
    if (!owners.empty())
        text.append("\n");
    for (const std::string& owner : owners)
        text.append("\n").append(owner);
    return fail(DOS2WIN(text));
}

/// The folder on the disk that a carrier path, which may name the floppy or a token, stands for.
std::string realFolder(const std::string& path)
{
    auto folder = platform::certs::carrierFolder(path);
    return folder ? std::move(folder).value() : withSeparator(path);
}

/// The folder on the disk that a copy onto a carrier path writes to: on the floppy the installation's own.
std::string targetFolder(const std::string& path)
{
    auto folder = platform::certs::writtenCarrierFolder(path);
    return folder ? std::move(folder).value() : withSeparator(path);
}

/// A real folder as one spelling, for telling whether one lies inside another.
std::string comparable(const std::string& folder)
{
    std::string path = platform::foldedName(withSeparator(platform::absolutePath(folder)));
    std::ranges::replace(path, '\\', '/');
    return path;
}

/// A copy into its own source would copy itself again and again.
bool insideSource(const std::string& from, const std::string& to)
{
    return comparable(targetFolder(to)).starts_with(comparable(realFolder(from)));
}

/// Every file and folder below a folder, by its folded path.
void collectContents(const std::string& folder, std::set<std::string>& found)
{
    for (const platform::FileInfo& item : platform::listFolder(folder)) {
        const std::string path = folder + item.name;
        found.insert(platform::foldedName(path));
        if (item.isFolder)
            collectContents(withSeparator(path), found);
    }
}

/// What a copy finds in its target before it begins, so that a copy that fails takes away all it wrote, and only that.
class TargetBefore {
public:
    explicit TargetBefore(std::string folder) : folder_(std::move(folder)), existed_(platform::isFolder(folder_))
    {
        if (existed_)
            collectContents(folder_, before_);
    }

    void removeWritten() const
    {
        if (!platform::isFolder(folder_))
            return;
        removeNew(folder_);
        if (!existed_)
            platform::removeFolder(folder_);
    }

private:
    void removeNew(const std::string& folder) const
    {
        for (const platform::FileInfo& item : platform::listFolder(folder)) {
            const std::string path = folder + item.name;
            const bool wasThere = before_.contains(platform::foldedName(path));
            if (item.isFolder) {
                removeNew(withSeparator(path));
                if (!wasThere)
                    platform::removeFolder(withSeparator(path));
            } else if (!wasThere) {
                platform::removeFile(path);
            }
        }
    }

    std::string folder_;
    bool existed_;
    std::set<std::string> before_;
};

/// The authorities and the revocation lists go with the keys, so that the copy checks what the original checks.
Code copyTrust(const std::string& from, const std::string& to)
{
    const std::string authorities = realFolder(platform::certs::authorityFolder(from));
    for (const std::string& file : platform::certs::certificateFiles(authorities)) {
        const auto certificate = platform::certs::Certificate::readFile(file);
        if (!certificate)
            return certificate.code();
        if (const auto stored = platform::certs::storeCertificate(platform::certs::authorityFolder(to), *certificate);
            !stored)
            return stored.code();
    }
    // A token has no place for the lists: its names are numbers.
    if (platform::certs::isTokenPath(to))
        return Code::Ok;
    const std::string lists = realFolder(platform::certs::revocationFolder(from));
    const std::string target = targetFolder(platform::certs::revocationFolder(to));
    for (const platform::FileInfo& list : platform::listFolder(lists)) {
        if (!list.isFolder &&
            !(platform::createFolders(target) && platform::copyFile(lists + list.name, target + list.name)))
            return Code::WriteFailed;
    }
    return Code::Ok;
}

/// The folder's other files and folders, which a carrier's operations never touch: the signature's own certificate
/// among them, so that the copy alone stands in for the original. Listings show no draft that a killed write left.
/// What is passed over goes its own way: the carrier's files, and the authorities and lists, which copyTrust() takes.
bool copyOtherFiles(const std::string& from, const std::string& to, const std::vector<std::string>& passedOver)
{
    for (const platform::FileInfo& item : platform::listFolder(from)) {
        const std::string source = from + item.name;
        if (std::ranges::find(passedOver, platform::foldedName(source)) != passedOver.end())
            continue;
        if (item.isFolder) {
            const std::string inner = withSeparator(to + item.name);
            if (!platform::createFolders(inner) || !copyOtherFiles(withSeparator(source), inner, {}))
                return false;
        } else if (!platform::copyFile(source, to + item.name, platform::Privacy::OwnerOnly)) {
            return false;
        }
    }
    return true;
}

Code copyEverything(const std::string& from, const std::string& to)
{
    if (const Code code = platform::certs::copyCarrier(from, to); code != Code::Ok)
        return code;
    if (!platform::certs::isTokenPath(from) && !platform::certs::isTokenPath(to)) {
        const std::string source = realFolder(from);
        const auto own = platform::certs::carrierFiles(source);
        if (!own)
            return own.code();
        std::vector<std::string> passedOver;
        for (const std::string& path :
             {platform::certs::authorityFolder(source), platform::certs::revocationFolder(source)})
            passedOver.push_back(platform::foldedName(path));
        for (const std::string& path : *own)
            passedOver.push_back(platform::foldedName(path));
        if (!copyOtherFiles(source, targetFolder(to), passedOver))
            return Code::WriteFailed;
    }
    return copyTrust(from, to);
}

/// The carrier with every other file of its folder, or nothing of it: a copy that fails takes away what it wrote into
/// a folder. A target inside the source is refused before anything is written.
Code copyAll(const std::string& from, const std::string& to)
{
    if (platform::certs::isTokenPath(to))
        return copyEverything(from, to);
    if (!platform::certs::isTokenPath(from) && insideSource(from, to))
        return Code::WriteFailed;
    const TargetBefore before(targetFolder(to));
    const Code code = copyEverything(from, to);
    if (code != Code::Ok)
        before.removeWritten();
    return code;
}

/// The copy onto the reserve, under its wait window.
Code copied(const std::string& from, const std::string& to)
{
    const wxf::WaitMessage wait("Резервное копирование ключей"_dos);
    return copyAll(from, to);
}

/// Removes what the folder holds, sub-folders too; false when anything stayed.
bool emptyFolder(const std::string& folder)
{
    for (const platform::FileInfo& item : platform::listFolder(folder)) {
        const std::string path = folder + item.name;
        if (item.isFolder) {
            const std::string inner = withSeparator(path);
            if (!emptyFolder(inner) || !platform::removeFolder(inner))
                return false;
        } else if (!platform::removeFile(path)) {
            return false;
        }
    }
    return platform::listFolder(folder).empty();
}

bool emptied(const std::string& folder, std::string_view progress)
{
    const wxf::WaitMessage wait(progress);
    return emptyFolder(folder);
}

/// The folder of the floppy-to-floppy copy, gone with this object unless it is all that is left of the keys.
class TemporaryCopy {
public:
    TemporaryCopy() : folder_(account::getUserPath() + "mp_rv\\") {}
    ~TemporaryCopy()
    {
        if (!keep_ && platform::isFolder(folder_) && emptyFolder(folder_))
            platform::removeFolder(folder_);
    }
    TemporaryCopy(const TemporaryCopy&) = delete;
    TemporaryCopy& operator=(const TemporaryCopy&) = delete;

    [[nodiscard]] const std::string& folder() const { return folder_; }
    void keep() { keep_ = true; }

private:
    std::string folder_;
    bool keep_ = false;
};

/// Whether the carrier in the drive is the one that was to be copied off it, not another disk such as an earlier
/// reserve copy of the same keys: a copy has an identity of its own.
bool holdsOriginal(const std::string& drive, const std::string& originalIdentity)
{
    // Where the reserve would be written: a carrier that the floppy finds only in the shared folder is never wiped.
    const auto identity = platform::certs::carrierIdentity(targetFolder(drive));
    return identity && *identity == originalIdentity;
}

// A floppy is copied to another through a folder of the user's, and the reserve disk is emptied only when the keys are
// safe there and another disk is in the drive. When the last copy fails, that folder keeps the keys.
int copyFloppyToFloppy(const std::string& from)
{
    TemporaryCopy temporary;
    if (platform::isFolder(temporary.folder())) {
        if (!emptied(temporary.folder(), "Очистка резервного каталога"_dos))
            return fail("Очистка временного каталога не удалась."_win);
    } else if (!platform::createFolders(temporary.folder())) {
        return fail("Временный каталог создать не удалась."_win);
    }
    const auto original = platform::certs::carrierIdentity(from);
    const Code toTemporary = [&] {
        const wxf::WaitMessage wait("Копирование во временный каталог"_dos);
        return original ? copyAll(from, temporary.folder()) : original.code();
    }();
    if (toTemporary != Code::Ok)
        return fail("Копирование ключей во временный каталог не удалось."_win);
    wxf::wxfWinShowMessage(
        "Вставьте резервную дискету.\nВнимание !\nВсе данные на резервной дискете будут удалены."_win);
    const std::string drive(kFloppyRoot);
    while (holdsOriginal(drive, *original)) {
        if (!wxf::wxfAnswerMessage("В дисководе осталась исходная дискета с ключами, очищать ее нельзя.\n"
                                   "Вставьте резервную дискету.\n Продолжить ?"_dos))
            return kFailed;
    }
    // The disk in the drive is emptied only when every key on it is one of those being copied: an earlier reserve.
    const auto inTheWay = platform::certs::keysInTheWay(temporary.folder(), drive);
    if (inTheWay && !inTheWay->empty())
        return refuseOccupied(drive, drive);
    const Code cleared = [&] {
        const wxf::WaitMessage wait("Очистка резервной дискеты"_dos);
        return inTheWay ? platform::certs::createCarrier(drive, true) : inTheWay.code();
    }();
    if (cleared != Code::Ok)
        return fail("Очистка резервной дискеты не удалась."_win);
    if (copied(temporary.folder(), drive) != Code::Ok) {
        temporary.keep();
        return fail("Резервное копирование выполнить не удалось."_win);
    }
    return 0;
}

/// A token takes the carrier in place of what it held; each step that fails is named with the layer's code.
int copyOntoToken(const std::string& source, const std::string& token)
{
    const auto failed = [](Code code, const WinText& step) {
        libraryError(code, step);
        return platform::certs::number(code);
    };
    if (const Code code = platform::certs::checkCarrier(source); code != Code::Ok)
        return failed(code, "Инициализация исходного ключевого носителя"_win);
    if (const Code code = platform::certs::copyCarrier(source, token); code == Code::CarrierExists)
        return refuseOccupied(token, token);
    else if (code != Code::Ok)
        return failed(code, "Копирование ключевого носителя"_win);
    if (const Code code = copyTrust(source, token); code != Code::Ok)
        return failed(code, "Копирование сертификатов авторитета"_win);
    return 0;
}

}  // namespace

int makeReserveCopy(std::string_view from, std::string_view to)
{
    const KeyLibrary library(from);
    if (!library)
        return library.code();
    const std::string source = resolved(withSeparator(from));
    const bool floppyToFloppy = platform::certs::isFloppyPath(from) && platform::certs::isFloppyPath(to);
    // Between two floppies the copy lands in the root of the reserve disk, whatever folder was named; onto a floppy
    // from elsewhere it lands in the folder named, as anywhere else.
    const std::string target = floppyToFloppy ? std::string(kFloppyRoot) : resolved(withSeparator(to));
    if (floppyToFloppy) {
        if (const int code = copyFloppyToFloppy(source); code != 0)
            return code;
    } else if (source == target) {
        return fail("Резервное копирование выполнить не удалось."_win);
    } else if (platform::certs::isTokenPath(to)) {
        if (const int code = copyOntoToken(source, target); code != 0)
            return code;
    } else if (const Code code = copied(source, target); code == Code::CarrierExists) {
        return refuseOccupied(target, to);
    } else if (code != Code::Ok) {
        return fail("Резервное копирование выполнить не удалось."_win);
    }
    const Code check = platform::certs::checkCarrier(target);
    if (check != Code::Ok) {
        libraryError(check, "Инициализация резервной копии библиотеки"_win);
        return platform::certs::number(check);
    }
    wxf::wxfWinShowMessage("Резервное копирование выполнено успешно."_win);
    return 0;
}

std::string floppyReserveFolder(std::string_view signatureName)
{
    return std::string(kFloppyRoot).append(signatureName).append("\\");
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
    while (platform::listFolder(realFolder(std::string(kFloppyRoot))).empty()) {
        if (!wxf::wxfAnswerMessage(
                formatText("Вставте пожалуйста дискету с ключами для %s.\n Продолжить ?"_dos, WIN2DOS(signName))))
            return kFailed;
    }
    return 0;
}

}  // namespace sealalpha
