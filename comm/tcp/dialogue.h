#pragma once

#include "comm/parcel/incoming_answer.h"
#include "comm/tcp/outgoing_document.h"
#include "comm/tcp/progress.h"
#include "comm/tcp/session_log.h"
#include "contracts/session_coder.h"
#include "platform/os/socket.h"

namespace tcplink {

struct Connection {
    platform::Socket& socket;
    platform::Wait wait;
    contracts::ACodeSes& coder;
};

/// Both end with a separator.
struct Folders {
    std::string send;
    std::string receive;
};

/// The client's side of one connection (docs/formats/parcel-protocol.md). The bank leads; the client does what each
/// parcel asks, provided that it fits what went before.
class Dialogue {
public:
    Dialogue(Connection connection, const contracts::SeansBlock& block, Folders folders, SessionLog& log)
        : connection_(std::move(connection)), block_(block), folders_(std::move(folders)), log_(log)
    {}

    /// True when the bank ended the session in good order. `makeLogin` gives the data of the first parcel.
    [[nodiscard]] bool run(const std::function<std::string()>& makeLogin);

private:
    void send(const parcel::Parcel& parcel);
    parcel::Parcel receive();

    /// False for a parcel that ends the dialogue.
    bool follow(const parcel::Parcel& parcel);
    bool conclude(const parcel::Parcel& parcel);
    bool printServerTextOnce(const parcel::Parcel& parcel);

    void offerNext(const parcel::Parcel& parcel);
    void sendFile(const parcel::Parcel& request);
    [[nodiscard]] platform::File openDocument() const;
    void takeReceipt(const parcel::Parcel& receipt);
    void markSent(std::string_view bankId, std::string_view failure);
    void forgetDocument();
    [[nodiscard]] const OutgoingDocument& document() const;

    void expectAnswer(const parcel::Parcel& announcement);
    void takePacket(const parcel::Parcel& packet);
    void queueAnswer();
    void askForPacket(std::int64_t offset);

    Connection connection_;
    const contracts::SeansBlock& block_;
    Folders folders_;
    SessionLog& log_;

    std::optional<OutgoingDocument> document_;      ///< Offered, and not yet marked.
    bool documentSent_ = false;                     ///< Its last packet has gone out.
    std::optional<parcel::IncomingAnswer> answer_;  ///< Announced, and not yet whole.
    Progress progress_;
    int documentCount_ = 0;
    int answerCount_ = 0;
    bool serverTextPrinted_ = false;
    bool receivingBegun_ = false;
};

}  // namespace tcplink
