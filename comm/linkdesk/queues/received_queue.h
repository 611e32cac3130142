#pragma once

#include "comm/linkdesk/queues/answer_ledger.h"
#include "comm/linkdesk/queues/outgoing_queue.h"

#include <unordered_map>
#include <unordered_set>

namespace linkdesk {

/// Queues the files that a transport has received, each once: the bank sends a file again when the acknowledgement
/// did not reach it.
class ReceivedQueue {
public:
    ReceivedQueue(core::DTable& incoming, core::DTable& auxiliary, account::ProtTable& journal)
        : incoming_(incoming), auxiliary_(auxiliary), journal_(journal)
    {}

    /// Settles what an interrupted session left in doubt. It goes by the receive folder, so it must come before the
    /// transport writes there.
    [[nodiscard]] bool open();

    [[nodiscard]] contracts::QueueResult append(std::string_view line, LineForm form);

    /// The bank has ended the session in good order.
    void complete() { ledger_->forgetAcknowledged(); }

    /// The file of the first answer that was not an auxiliary document; empty before there is one.
    [[nodiscard]] const std::string& firstAnswer() const { return firstAnswer_; }

private:
    struct Copy {
        std::string name;
        int length = 0;
    };

    /// The name under which the row's document is queued, after queuing it if it is new. Empty for a repeat whose
    /// first row is gone.
    std::optional<std::string> store(const account::QueueRow& row, LineForm form);
    [[nodiscard]] const Copy* findCopy(const account::QueueRow& row, LineForm form) const;
    bool wasQueued(AnswerLedger::Key key, const std::string& name);
    /// Removes the answers that an interrupted session stored and queued no row for (account/leftovers.h), which
    /// the bank sends again, and their notes.
    void dropUnqueued();
    bool learnQueues();
    bool learnRows(core::DTable& table);
    void learn(const account::QueueRow& row);

    core::DTable& incoming_;
    core::DTable& auxiliary_;
    account::ProtTable& journal_;
    std::optional<AnswerLedger> ledger_;
    std::string firstAnswer_;

    // Read once: only a session adds documents, and only one session runs.
    bool knowsQueues_ = false;
    std::unordered_multimap<std::string, Copy> copies_;
    std::unordered_set<std::string> queuedNames_;
};

}  // namespace linkdesk
