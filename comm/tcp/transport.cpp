/*
 * Holds one started transport per library, which start fills, _runTCP runs and _stopTCP interrupts
 * through a shared flag.
 */
#include "comm/tcp/transport.h"

#include "comm/tcp/run.h"
#include "platform/os/export_guard.h"

namespace {

struct {
    contracts::SeansBlock block;
    tcplink::ChannelNames names;
    std::atomic<bool> stop;
} transport;

}  // namespace

EXPORTED contracts::RunResult _runTCP()
{
    return platform::guardExport(contracts::RunResult::Failed,
                                 [] { return tcplink::run(transport.block, transport.names, transport.stop); });
}

EXPORTED void _stopTCP()
{
    platform::guardExport([&] { transport.stop = true; });
}

void tcplink::start(contracts::SeansBlock& block, ChannelNames names)
{
    block.run = _runTCP;
    block.stop = _stopTCP;
    // Copied after run and stop are set, so the kept block has them; later changes need another
    // start.
    transport.block = block;
    transport.names = std::move(names);
}
