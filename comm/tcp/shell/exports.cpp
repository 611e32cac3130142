#include "comm/tcp/shell/shell.h"
#include "comm/tcp/transport.h"
#include "platform/os/export_guard.h"

namespace {

constexpr const contracts::SeansSetInfo* kNoSettings = nullptr;

}  // namespace

EXPORTED const contracts::SeansSetInfo* _SET()
{
    return platform::guardExport(kNoSettings, [] { return &tcplink::kShell.setInfo; });
}
CHECK_EXPORT(contracts::TransportSettingsExport{"_SET"}, _SET);

EXPORTED bool _START(contracts::SeansBlock& block)
{
    return platform::guardExport(false, [&] {
        const tcplink::Shell& shell = tcplink::kShell;
        tcplink::ChannelNames names{.serverSections = {shell.setInfo.section}, .dialKeys = shell.dialKeys};
        if (!shell.fallbackSection.empty())
            names.serverSections.push_back(shell.fallbackSection);
        tcplink::start(block, std::move(names));
        return true;
    });
}
CHECK_EXPORT(contracts::TransportStartExport{"_START"}, _START);
