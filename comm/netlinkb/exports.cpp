#include "comm/tcp/dial_up/settings_dialog.h"
#include "comm/tcp/transport.h"
#include "platform/os/export_guard.h"

namespace {

constexpr tcplink::DialKeys kDialKeys{.use = "UseDialUp_MOD", .disconnect = "Disconnect_MOD"};

constexpr contracts::SeansSetInfo kSetInfo{
    .channelId = "sRUVU", .settingsFile = "ruvu.ini", .section = "RUVU", .formFile = "_ruvu.sdm", .dialog = [] {
        tcplink::editDialSettings(kDialKeys);
    }};

}  // namespace

EXPORTED const contracts::SeansSetInfo* _SET()
{
    return &kSetInfo;
}
CHECK_EXPORT(contracts::TransportSettingsExport{"_SET"}, _SET);

EXPORTED bool _START(contracts::SeansBlock& block)
{
    return platform::guardExport(false, [&] {
        tcplink::start(block, {.serverSections = {kSetInfo.section, "VOR"}, .dialKeys = kDialKeys});
        return true;
    });
}
CHECK_EXPORT(contracts::TransportStartExport{"_START"}, _START);
