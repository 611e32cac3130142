#pragma once

#include "account/queue_row.h"
#include "contracts/transport.h"
#include "kernel/data/tables/table_flags.h"

#include <optional>

namespace account {
class ProtTable;
}

namespace linkdesk {

/// Which of the two sets of lines a channel speaks.
enum class LineForm { Plain, Authenticated };

/// Hands the ready rows of a table to a transport, one at a time. A row stays locked while it is out.
class OutgoingQueue {
public:
    /// Settles first what a crashed or busy move left, so that no document goes out from two rows.
    OutgoingQueue(core::DTable& ready, account::ProtTable& journal);
    ~OutgoingQueue();
    OutgoingQueue(const OutgoingQueue&) = delete;
    OutgoingQueue& operator=(const OutgoingQueue&) = delete;

    // See the callbacks in contracts/transport.h.
    [[nodiscard]] std::string next(LineForm form);
    [[nodiscard]] contracts::QueueResult markSent(std::string_view bankId);
    bool setParent(std::string_view source, std::string_view parentId);

private:
    /// Walks on from the current row, if there is one.
    bool findReady(bool onRow, LineForm form);
    bool take(LineForm form);

    core::DTable& table_;
    account::QueueRow row_;
    account::ProtTable& journal_;
    std::optional<core::Position> lastHandedOut_;
    bool isOutstanding_ = false;
};

/// Deletes the current row of an outgoing table, and then its files.
void discardOutgoing(core::DTable& table);

}  // namespace linkdesk
