/*
 * Holds the channels of the transport modules while they are being edited. The modules are listed
 * in mod_plug.ini; channelsOf has a module's library describe itself and loads its available and
 * chosen channels on first use. Changes are made to these copies in loaded_ and reach the disk
 * only through save.
 */
#include "modules/tunedesk/channels/channel_settings.h"

#include "account/user.h"
#include "contracts/transport.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/paths.h"
#include "kernel/data/taskfile/simple_section.h"
#include "kernel/data/taskfile/simple_task.h"
#include "modules/tunedesk/common/records.h"
#include "modules/tunedesk/common/settings.h"
#include "view/session.h"
#include "view/views.h"

namespace tunedesk {
namespace {

constexpr std::string_view kClient = "SetMod";
constexpr std::string_view kDefaultModule = "SEANS_ID";

std::string inDataFolder(std::string_view name)
{
    return account::remakePath("DATA\\").append(name);
}

}  // namespace

bool ModuleChannels::mayChooseMore() const
{
    // A module limited to a single channel takes one while none is chosen, and no more after that;
    // others only need an available channel.
    return !available.empty() && (!info->singleChannel || chosen.empty());
}

bool ModuleChannels::editChannel(core::SimpleRecord& channel) const
{
    core::SimpleTask document;
    // The form edits a document of its own, so the channel stays unchanged unless the dialog is
    // accepted.
    document.add(info->section).add(channel);

    const bool wasEditing = wxf::setChange(true);
    const wxf::ShowResult shown = wxf::viewDialog(document, info->section, inDataFolder(info->formFile),
                                                  core::setExtention(info->formFile, "qlx"));
    // The former mode is put back before the result is examined, so a cancelled or failed dialog
    // restores it too.
    wxf::setChange(wasEditing);
    if (shown == wxf::ShowResult::Failed || wxf::getExitWXF() < 0)
        return false;
    channel.set(document.record(info->section));
    return true;
}

ChannelSettings::ChannelSettings()
    : modules_(core::readTask(account::getUserPath() + "mod_plug.ini").section("SEANS")),
      defaultId_(account::settingText(kClient, kDefaultModule))
{}

std::vector<std::string> ChannelSettings::moduleNames() const
{
    std::vector<std::string> names;
    for (const core::SimpleRecord& entry : modules_)
        names.push_back(entry.asString("Name"));
    return names;
}

ModuleChannels* ChannelSettings::channelsOf(int moduleIndex)
{
    // The index counts the entries in the order of moduleNames. An index without an entry, a
    // library without the function and an empty description all give null.
    const core::SimpleRecord* entry = modules_.at(moduleIndex);
    if (!entry)
        return nullptr;
    const std::string function = entry->asString("Set");
    auto* describe = core::getFunction(entry->asString("File"), contracts::TransportSettingsExport{function});
    const contracts::SeansSetInfo* info = describe ? describe() : nullptr;
    if (!info)
        return nullptr;

    // Loaded once for each section. Later calls return the same copy with its edits instead of
    // reading the files again.
    if (!loaded_.contains(info->section)) {
        const core::SimpleTask file = core::readTask(inDataFolder(info->settingsFile));
        loaded_.emplace(info->section, ModuleChannels{info, withoutPlaceholders(file.section(info->section)),
                                                      withoutPlaceholders(settings().section(info->section))});
    }
    return &loaded_.at(info->section);
}

bool ChannelSettings::isDefault(const ModuleChannels& channels) const
{
    return defaultId_ == channels.info->channelId;
}

void ChannelSettings::makeDefault(const ModuleChannels& channels)
{
    defaultId_ = channels.info->channelId;
}

bool ChannelSettings::save() const
{
    for (const auto& [section, channels] : loaded_) {
        // Built from nothing, so the module's file is written with this section alone.
        core::SimpleTask file;
        core::copySection(&channels.available, &file.add(section));
        const std::string path = inDataFolder(channels.info->settingsFile);
        // The first failure ends the save, before the settings are touched.
        if (!file.writeFile(path))
            return showWriteError(path);
    }
    // Written last: the default module, then the chosen channels of the modules that were loaded.
    return saveSettings([this](core::SimpleTask& open) {
        open.setRec(kClient).add(kDefaultModule, defaultId_);
        for (const auto& [section, channels] : loaded_)
            core::copySection(&channels.chosen, &open.add(section));
    });
}

}  // namespace tunedesk
