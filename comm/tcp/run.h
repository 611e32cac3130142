#pragma once

#include "comm/tcp/transport.h"

#include <atomic>

namespace tcplink {

/// One run on the session's thread: dials if need be, and holds the dialogue with the first server that answers.
[[nodiscard]] contracts::RunResult run(const contracts::SeansBlock& block, const ChannelNames& names,
                                       std::atomic<bool>& stop);

}  // namespace tcplink
