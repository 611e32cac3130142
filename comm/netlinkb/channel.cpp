#include "comm/tcp/dial_up/settings_dialog.h"
#include "comm/tcp/shell/shell.h"

namespace {

constexpr tcplink::DialKeys kDialKeys{.use = "UseDialUp_MOD", .disconnect = "Disconnect_MOD"};

}  // namespace

// The second channel takes the first one's server when the user's settings name none of its own.
const tcplink::Shell tcplink::kShell{
    .setInfo = {.channelId = "sRUVU",
                .settingsFile = "ruvu.ini",
                .section = "RUVU",
                .formFile = "_ruvu.sdm",
                .dialog = [] { tcplink::editDialSettings(kDialKeys); }},
    .dialKeys = kDialKeys,
    .fallbackSection = "VOR",
};
