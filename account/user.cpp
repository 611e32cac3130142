/*
 * Holds the state of the one user of the process in a single static object, which the functions
 * here read or change. initUser settles the name and folder, then leaves the reading of files to
 * reinitUser, which can also be called alone to pick up changes. The order there matters: settings
 * first, then the exchange folders and share mode taken from them, then the type registry and the
 * lock file. closeUser drops the files but keeps the name and folders.
 */
#include "account/user.h"

#include "account/document_types.h"
#include "account/lock_file.h"
#include "account/packing.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/io/share.h"
#include "kernel/data/taskfile/task_ini.h"
#include "kernel/data/text/text.h"
#include "kernel/data/values/characters.h"
#include "platform/certs/carrier.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/log_line.h"

#include <memory>

namespace account {
namespace {

constexpr std::string_view kInterface = "Interface";
constexpr std::string_view kExchangeFolders = "SetMod";

struct User {
    std::string defaultPath;
    std::string name;
    std::string fullName;
    std::int16_t number = 0;
    RightsMask rights = Right::None;
    std::string folder;
    std::string sendFolder;
    std::string receiveFolder;
    std::unique_ptr<core::TaskINI> settings;
    std::unique_ptr<core::TaskINI> locale;
    // Goes from true to false once and is never set back here, not even by a new login.
    bool logging = true;
};

User& user()
{
    static User instance;
    return instance;
}

bool isAbsolute(std::string_view path)
{
    // A colon anywhere is enough, so "a:" and "C:\X" are both left as they are by remakePath.
    return path.starts_with('/') || path.starts_with("\\\\") || path.find(':') != std::string_view::npos;
}

/// Keeps the object, since callers hold on to the settings while they are read again.
void reread(std::unique_ptr<core::TaskINI>& file, std::string_view name)
{
    // The path is fixed when the object is made. A change of user therefore has to drop the object
    // first, which initUser does through closeUser.
    if (!file)
        file = std::make_unique<core::TaskINI>(user().folder + std::string(name));
    // Writes out changes marked as modified before the file is read again.
    file->close();
    if (!file->open()) {
        // Nothing was read, so the mark is cleared before the object goes.
        file->setModified(false);
        file.reset();
    }
}

std::string exchangeFolder(std::string_view key)
{
    // Without this check a missing section would give an empty text, which remakePath would turn
    // into the installation folder itself.
    if (!user().settings->has(kExchangeFolders))
        return {};
    std::string folder = core::checkPath(remakePath(settingText(kExchangeFolders, key)));
    // A folder that cannot be made is reported by the first save into it.
    static_cast<void>(platform::createFolders(folder));
    return folder;
}

}  // namespace

void setDefaultPath(std::string_view path)
{
    // An absolute folder makes remakePath safe to apply twice.
    user().defaultPath = core::checkPath(path.empty() || isAbsolute(path) ? path : platform::absolutePath(path));
    // "a:" is the floppy of this installation for every module and window of the process, so it is named here once.
    platform::certs::setInstallationFolder(user().defaultPath);
}

std::string remakePath(std::string_view path)
{
    // The installation folder is empty or ends with a separator, so joining is enough: "C:\BANK\"
    // and "OUT\" give "C:\BANK\OUT\".
    return isAbsolute(path) ? std::string(path) : user().defaultPath + std::string(path);
}

UserResult initUser(std::string_view name)
{
    // Must come before the folder changes, while the open files still belong to the former user.
    closeUser();
    if (!platform::isPlainFileName(name) || name.find("..") != std::string_view::npos) {
        // Nothing may go on in the former user's folder.
        user().name.clear();
        user().folder.clear();
        return UserResult::NoSettings;
    }

    user().name = core::strUpper(name);
    user().folder = formatText("%sDATA\\USERS\\%s\\", user().defaultPath, user().name);
    user().number = 0;
    user().fullName.clear();

    const UserResult result = reinitUser();
    // Packing is on unless the setting is present and zero. An empty text and "1" both give true,
    // "0" gives false, and a login without settings counts as empty.
    resetPacking(settingText(kInterface, "autoPack").empty() || settingNumber(kInterface, "autoPack") != 0);
    return result;
}

UserResult reinitUser()
{
    closeInfo();
    // After closeUser the folder is still known, so this logs the same user in again. After a
    // refused name it is empty and the call ends in NoSettings.
    if (!user().folder.empty())
        reread(user().settings, "zbr.ini");
    if (!user().settings) {
        closeUser();
        return UserResult::NoSettings;
    }
    // Optional: if loc.ini cannot be opened, the locale is null and the login goes on.
    reread(user().locale, "loc.ini");

    user().sendFolder = exchangeFolder("Send");
    user().receiveFolder = exchangeFolder("Receive");
    // Without this section the share mode stays as it was, even from a former user.
    if (user().settings->has(kInterface))
        core::setShareMode(settingNumber(kInterface, "ShareMode") != 0);

    if (!openInfo()) {
        // The settings stay open, so callers can still read them after NoRegistry.
        closeLockFile();
        return UserResult::NoRegistry;
    }
    // Leaves an already open lock file alone while sharing is on, so slots held across a reread
    // are kept.
    followShareMode();
    return UserResult::Ok;
}

void closeUser()
{
    closeInfo();
    // Releases every slot still held. A UserLock that ends later finds no file and does nothing.
    closeLockFile();
    user().settings.reset();
    user().locale.reset();
}

std::int16_t setUserRights(std::int16_t number, RightsMask rights)
{
    user().rights = rights;
    return user().number = number;
}

void setFullName(std::string_view name)
{
    user().fullName = name;
}

const std::string& getUserName()
{
    return user().name;
}

const std::string& getFullName()
{
    return user().fullName;
}

std::int16_t getUserNum()
{
    return user().number;
}

RightsMask getUserRights()
{
    return user().rights;
}

const std::string& getUserPath()
{
    return user().folder;
}

const std::string& getSendPath()
{
    return user().sendFolder;
}

const std::string& getRecievePath()
{
    return user().receiveFolder;
}

core::TaskINI* getZBR_INIT()
{
    return user().settings.get();
}

bool saveSettings()
{
    core::TaskINI* const settings = getZBR_INIT();
    if (!settings)
        return false;
    settings->setModified();
    const bool saved = settings->save();
    // Cleared even when the save failed, so a later reread does not try to write it again.
    settings->setModified(false);
    return saved;
}

std::string settingText(std::string_view section, std::string_view key)
{
    return user().settings ? user().settings->record(section).asString(key) : std::string();
}

int settingNumber(std::string_view section, std::string_view key)
{
    // Absent and zero look the same here; a caller that must tell them apart checks the text too,
    // as initUser does.
    return core::leadingNumber(settingText(section, key));
}

core::TaskINI* getZBR_LOCALE()
{
    return settingNumber(kInterface, "UseLocale") != 0 ? user().locale.get() : nullptr;
}

std::string get_LOCALE(std::string_view section, std::string_view key, std::string_view fallback)
{
    const core::TaskINI* locale = getZBR_LOCALE();
    return locale && locale->has(section) ? locale->record(section).asString(key) : std::string(fallback);
}

WinText get_LOCALE(std::string_view section, std::string_view key, const WinText& fallback)
{
    return WinText::fromBytes(get_LOCALE(section, key, fallback.bytes()));
}

int getZVQ_Mode()
{
    return settingNumber("ZVQ", "Mode");
}

void zbr_log(std::string_view source, std::string_view text)
{
    if (!user().settings)
        return;
    // One missing section is enough to make this false for good. The section's mere presence
    // counts, and its values are not read.
    user().logging = user().logging && user().settings->has("LOG");
    if (user().logging)
        platform::appendToFile(user().folder + "zbr.log", platform::logLine(source, text));
}

}  // namespace account
