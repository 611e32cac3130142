#pragma once

#include "account/journal/journal.h"
#include "account/query_table.h"
#include "comm/linkdesk/session/connection.h"
#include "comm/linkdesk/session/driver.h"

namespace linkdesk {

/// The session once its connection is chosen: the queues, the transport, and the work on what has come.
///
/// It opens the bases for itself. The cached ones are the lists', which may have sorted or filtered them and move
/// their cursors to paint.
class Exchange {
public:
    Exchange(Connection connection, std::string coderFile, account::ProtTable& journal);

    /// Journals the end of a session that has started.
    ~Exchange();
    Exchange(const Exchange&) = delete;
    Exchange& operator=(const Exchange&) = delete;

    [[nodiscard]] SessionResult sendQueue();

    /// Also decodes the first answer. All answers are queued as usual, since the bank is told that they have come.
    [[nodiscard]] SessionResult sendDocument(const SingleDocument& document);

private:
    SessionResult runTransport(core::DTable& ready);
    bool prepareBases(const core::DTable& ready);
    void codeReceipts(core::DTable& outgoing) const;
    struct Decoding {
        SessionResult result = SessionResult::Done;
        std::string plainFile;  ///< In the receive folder, when done.
    };
    [[nodiscard]] Decoding decode(std::string_view name) const;
    void note(account::JournalKind kind);

    Connection connection_;
    std::string coderFile_;
    account::ProtTable& journal_;
    account::QueryTable auxiliary_{account::QueueBase::Auxiliary};
    account::QueryTable incoming_{account::QueueBase::Incoming};
    bool started_ = false;
    std::string firstAnswer_;
};

}  // namespace linkdesk
