#pragma once

#include "comm/linkdesk/queues/received_queue.h"

namespace linkdesk {

/// While it lives, the transport's queue callbacks work on these queues. Make it on the interface thread.
class ServedQueues {
public:
    ServedQueues(OutgoingQueue& outgoing, ReceivedQueue& received);
    ~ServedQueues();
    ServedQueues(const ServedQueues&) = delete;
    ServedQueues& operator=(const ServedQueues&) = delete;

    OutgoingQueue& outgoing;
    ReceivedQueue& received;
};

/// A block with all of linkdesk's callbacks, and nothing else.
[[nodiscard]] contracts::SeansBlock callbacksFor(LineForm form);

}  // namespace linkdesk
