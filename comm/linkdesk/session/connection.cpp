/*
 * Collects what a session can be started with, namely channels, login, password and signature
 * keys, from the user's settings, the plug-in list and two modules looked up by name.
 * ConnectionChoices::read gathers it all in one pass, and unattended turns it into a Connection
 * without asking the user. The two remember functions store a choice so that a later read finds it
 * again.
 */
#include "comm/linkdesk/session/connection.h"

#include "account/password.h"
#include "account/user.h"
#include "contracts/queue_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/task_ini.h"
#include "view/messages.h"

namespace linkdesk {
namespace {

constexpr std::string_view kSettingsSection = "SetMod";
constexpr std::string_view kUsualChannel = "SEANS_ID";

// Keeps the records in file order, which decides the channel that index 0 stands for. The list is
// empty if the settings lack the section or the plug-in file cannot be read.
std::vector<Channel> readChannels()
{
    core::SimpleTask plugIns;
    if (!account::getZBR_INIT()->has(kSettingsSection) || !plugIns.readFile(account::getUserPath() + "mod_plug.ini"))
        return {};
    std::vector<Channel> channels;
    for (const core::SimpleRecord& record : plugIns.section("SEANS"))
        channels.emplace_back(record);
    return channels;
}

std::vector<std::string> readKeyNames()
{
    const std::string module = account::settingText("Interface", "CODE_DLL");
    // An empty setting means the default crypto module. If the module or its function cannot be
    // found, the default key section is used, so a section name is always at hand.
    auto* sectionName =
        core::getFunction(module.empty() ? contracts::kDefaultCryptoModule : module, contracts::kGetSectionKey);
    const std::string section = sectionName ? sectionName() : std::string(contracts::kDefaultKeySection);

    std::vector<std::string> names;
    for (const core::SimpleRecord& key : account::getZBR_INIT()->section(section)) {
        // Records whose signature role is 0 are passed over, so they are never offered as a key.
        if (key.asInt(contracts::kSignatureRole) != 0)
            names.push_back(key.asString(contracts::kSignatureName));
    }
    return names;
}

}  // namespace

ConnectionChoices ConnectionChoices::read()
{
    auto* remembered = core::getFunction(contracts::kQueueLibrary, contracts::kGetSave);
    ConnectionChoices choices{
        .channels = readChannels(),
        .login =
            WinText::fromBytes(account::settingText(kSettingsSection, "Login")),  // The bank gets these very bytes.
        .password = account::decodePwd(account::settingText(kSettingsSection, "Password")),
        .keyNames = readKeyNames(),
        .rememberedKey = remembered ? remembered() : std::nullopt,
    };
    // Looks for the remembered ID among the channels. With channels A, B and C and the setting C,
    // usualChannel becomes 2; an ID that matches none leaves it at 0, the first channel.
    const auto usual =
        std::ranges::find(choices.channels, account::settingText(kSettingsSection, kUsualChannel), &Channel::id);
    if (usual != choices.channels.end())
        choices.usualChannel = usual - choices.channels.begin();
    return choices;
}

// The empty list is dealt with first, because usualChannel is then no valid index. Only the key's
// name is filled in: the given one wins, then the remembered one, then the first in the list, and
// with none of these it stays empty. The password stays as the caller gave it, even beside a
// remembered name.
std::optional<Connection> ConnectionChoices::unattended(contracts::KeyAnswer key) const
{
    if (channels.empty()) {
        showNoChannel();
        return std::nullopt;
    }
    if (key.ident.empty() && rememberedKey)
        key.ident = rememberedKey->ident;
    else if (key.ident.empty() && !keyNames.empty())
        key.ident = keyNames.front();
    return Connection{channels[usualChannel], login, password, std::move(key)};
}

void showNoChannel()
{
    wxf::wxfErrorMessage("Section NULL !");
}

void rememberChannel(const Channel& channel)
{
    // An unchanged choice is not written again, so the settings are not marked as modified for
    // nothing.
    if (account::settingText(kSettingsSection, kUsualChannel) == channel.id())
        return;
    account::getZBR_INIT()->setRec(kSettingsSection).add(kUsualChannel, channel.id());
    account::getZBR_INIT()->setModified();
}

void rememberKey(const std::optional<contracts::KeyAnswer>& key)
{
    if (auto* remember = core::getFunction(contracts::kQueueLibrary, contracts::kSetSave))
        remember(key);
}

}  // namespace linkdesk
