#pragma once

// The TCP/IP transport. netlink and netlinkb each hold a copy of it, under their own names.

#include "comm/tcp/dial_up/settings.h"
#include "contracts/transport.h"

#include <vector>

namespace tcplink {

struct ChannelNames {
    std::vector<std::string_view> serverSections;  ///< Of the user's settings; the first that is there counts.
    DialKeys dialKeys;
};

/// Keeps the block for the next run, and gives it the run and stop functions.
void start(contracts::SeansBlock& block, ChannelNames names);

}  // namespace tcplink
