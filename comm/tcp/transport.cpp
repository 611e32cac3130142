#include "comm/tcp/transport.h"

#include "comm/tcp/run.h"

namespace {

struct {
    contracts::SeansBlock block;
    tcplink::ChannelNames names;
    std::atomic<bool> stop;
} transport;

}  // namespace

EXPORTED contracts::RunResult _runTCP()
{
    try {
        return tcplink::run(transport.block, transport.names, transport.stop);
    } catch (const std::exception&) {
        return contracts::RunResult::Failed;
    }
}

EXPORTED void _stopTCP()
{
    transport.stop = true;
}

void tcplink::start(contracts::SeansBlock& block, ChannelNames names)
{
    block.run = _runTCP;
    block.stop = _stopTCP;
    transport.block = block;
    transport.names = std::move(names);
}
