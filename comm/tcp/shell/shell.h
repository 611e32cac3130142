#pragma once

// The shells of this transport, netlink and netlinkb, differ only in the settings of their one channel: each names
// its row of kShells, and exports.cpp beside this header, compiled into each shell, makes the two exports of it.

#include "comm/tcp/dial_up/settings.h"
#include "contracts/transport.h"

#include <string_view>

namespace tcplink {

/// The dial-up settings of the shell's channel, for its settings' dialog.
void editShellDialSettings();

struct Shell {
    contracts::SeansSetInfo setInfo;
    DialKeys dialKeys;
    /// A section of the user's settings read for the server when the channel's own is not there; empty for none.
    std::string_view fallbackSection;
};

enum class Channel { Vor, Ruvu };

inline constexpr Shell kShells[]{
    {.setInfo = {.channelId = "sVOR",
                 .settingsFile = "vor.ini",
                 .section = "VOR",
                 .formFile = "_vor.sdm",
                 .dialog = editShellDialSettings},
     .dialKeys = {.use = "UseDialUp", .disconnect = "Disconnect"}},
    // The second channel takes the first one's server when the user's settings name none of its own.
    {.setInfo = {.channelId = "sRUVU",
                 .settingsFile = "ruvu.ini",
                 .section = "RUVU",
                 .formFile = "_ruvu.sdm",
                 .dialog = editShellDialSettings},
     .dialKeys = {.use = "UseDialUp_MOD", .disconnect = "Disconnect_MOD"},
     .fallbackSection = "VOR"},
};

/// The channel of this shell; each shell defines it.
extern const Channel kChannel;

}  // namespace tcplink
