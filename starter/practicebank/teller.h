#pragma once

#include "starter/practicebank/bank.h"

namespace practicebank {

/// The bank's side of one connection: one parcel in reply to each of the client's.
class Teller {
public:
    explicit Teller(Bank& bank) : bank_(bank) {}

    /// Throws parcel::Failure for a parcel that makes no sense at this point.
    [[nodiscard]] parcel::Parcel replyTo(const parcel::Parcel& request);

private:
    parcel::Parcel logIn(const parcel::Parcel& login);
    parcel::Parcel considerOffer(const parcel::Header& offer);
    parcel::Parcel takePacket(const parcel::Parcel& packet);
    parcel::Parcel announceNext();
    parcel::Parcel packetFrom(std::optional<std::int64_t> offset) const;

    Bank& bank_;
    bool loggedIn_ = false;
    Document offered_;
    std::optional<parcel::PartialFile> upload_;
    std::optional<Delivery> delivery_;
};

/// Whether the connection ends with this reply.
[[nodiscard]] bool isLastWord(const parcel::Parcel& reply);

}  // namespace practicebank
