/*
 * Gives the host the settings of this shell's channel and starts its sessions, both from the row
 * that kChannel selects.
 */
#include "comm/tcp/dial_up/settings_dialog.h"
#include "comm/tcp/shell/shell.h"
#include "comm/tcp/transport.h"
#include "platform/os/export_guard.h"

namespace {

constexpr const contracts::SeansSetInfo* kNoSettings = nullptr;

const tcplink::Shell& shell()
{
    // The enumerator is the index, so the rows must keep the order of Channel.
    return tcplink::kShells[static_cast<int>(tcplink::kChannel)];
}

}  // namespace

void tcplink::editShellDialSettings()
{
    editDialSettings(shell().dialKeys);
}

EXPORTED const contracts::SeansSetInfo* _SET()
{
    // Points into a static table, so the caller has nothing to free.
    return platform::guardExport(kNoSettings, [] { return &shell().setInfo; });
}
CHECK_EXPORT(contracts::TransportSettingsExport{"_SET"}, _SET);

EXPORTED bool _START(contracts::SeansBlock& block)
{
    return platform::guardExport(false, [&] {
        const tcplink::Shell& channel = shell();
        tcplink::ChannelNames names{.serverSections = {channel.setInfo.section}, .dialKeys = channel.dialKeys};
        // The fallback goes last because the first section found wins: Ruvu looks in RUVU, then
        // VOR.
        if (!channel.fallbackSection.empty())
            names.serverSections.push_back(channel.fallbackSection);
        tcplink::start(block, std::move(names));
        return true;
    });
}
CHECK_EXPORT(contracts::TransportStartExport{"_START"}, _START);
