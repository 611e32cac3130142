#include "comm/tcp/dial_up/settings_dialog.h"
#include "comm/tcp/shell/shell.h"

namespace {

constexpr tcplink::DialKeys kDialKeys{.use = "UseDialUp", .disconnect = "Disconnect"};

}  // namespace

const tcplink::Shell tcplink::kShell{
    .setInfo = {.channelId = "sVOR",
                .settingsFile = "vor.ini",
                .section = "VOR",
                .formFile = "_vor.sdm",
                .dialog = [] { tcplink::editDialSettings(kDialKeys); }},
    .dialKeys = kDialKeys,
};
