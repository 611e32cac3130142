/*
 * Turns names into parsed task files and localised texts, taking the folders, the locale switch
 * and the user's settings from the account library.
 */
#include "shell/user_files.h"

#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"

namespace shell {
namespace {

constexpr char kLocaleSection[] = "FRONTDESK";

}  // namespace

core::SimpleTask readInstallationFile(std::string_view path)
{
    return core::readTask(account::remakePath(path));
}

core::SimpleTask readLocalisedUserFile(std::string_view name)
{
    // The name goes straight after the user path and the suffix after the extension: with
    // localisation on, mod_plug.ini becomes mod_plug.ini.loc.
    return core::readTask(account::getUserPath() + std::string(name) + (account::getZBR_LOCALE() ? ".loc" : ""));
}

core::SimpleRecord installationSettings()
{
    return readInstallationFile("DATA\\common.ini").record("Start");
}

const core::SimpleTask& userSettings()
{
    // Gives the returned reference something lasting to point at while there are no settings.
    static const core::SimpleTask none;
    const core::SimpleTask* settings = account::getZBR_INIT();
    return settings ? *settings : none;
}

WinText localised(std::string_view key, const WinText& fallback)
{
    return account::get_LOCALE(kLocaleSection, key, fallback);
}

std::string localised(std::string_view key, std::string_view fallback)
{
    return account::get_LOCALE(kLocaleSection, key, fallback);
}

}  // namespace shell
