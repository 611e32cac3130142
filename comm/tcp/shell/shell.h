#pragma once

// The shells of this transport, netlink and netlinkb, differ only in the settings of their one channel: each defines
// kShell, and exports.cpp beside this header, compiled into each shell, makes the two exports of it.

#include "comm/tcp/dial_up/settings.h"
#include "contracts/transport.h"

#include <string_view>

namespace tcplink {

struct Shell {
    contracts::SeansSetInfo setInfo;
    DialKeys dialKeys;
    /// A section of the user's settings read for the server when the channel's own is not there; empty for none.
    std::string_view fallbackSection;
};

extern const Shell kShell;

}  // namespace tcplink
