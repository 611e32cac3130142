/*
 * Holds the bank's side of one connection, giving one reply for each request. After the login the
 * client may offer documents and send them in packets, then fetch the bank's answers one by one.
 * The upload and the delivery under way are the state: packets are taken only during an upload,
 * and requests for packets only during a delivery. An event out of turn throws a Failure.
 */
#include "starter/practicebank/teller.h"

#include "comm/parcel/vocabulary.h"
#include "kernel/data/values/characters.h"
#include "platform/os/byte_order.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/random.h"

namespace practicebank {
namespace {

namespace item = parcel::item;
namespace to_bank = parcel::to_bank;
namespace to_client = parcel::to_client;
using parcel::Failure;
using parcel::Header;
using parcel::Parcel;

/// With the event and the header, it must fit the client's 4096 bytes.
constexpr std::size_t kPacketSize = 4000;

}  // namespace

Parcel Teller::replyTo(const Parcel& request)
{
    const std::string& event = request.event;
    // Until the login succeeds every request goes to logIn(), which refuses any other event.
    if (!loggedIn_)
        return logIn(request);
    if (event == to_bank::kOffer)
        return considerOffer(request.header);
    if (upload_ && (event == to_bank::kPacket || event == to_bank::kLastPacket))
        return takePacket(request);
    if (event == to_bank::kReceiptTaken)
        return {to_client::kWantDocument};
    if (event == to_bank::kNoDocuments || event == to_bank::kAnswerSkipped)
        return announceNext();
    if (delivery_ && event == to_bank::kWantPacket)
        return packetFrom(request.header.number(item::kBinLength));
    if (delivery_ && event == to_bank::kAnswerTaken) {
        // Only the client's confirmation marks an answer as delivered; a skipped one, or one cut
        // off midway, is not marked here.
        bank_.markDelivered(delivery_->number);
        return announceNext();
    }
    throw Failure("unexpected event");
}

Parcel Teller::logIn(const Parcel& login)
{
    if (login.event != to_bank::kLogin || !bank_.admit(login.header.value(item::kClient), login.data))
        return {to_client::kLoginRefused};
    // Checked after admission, so only a client with a valid login learns that it is blocked. It
    // is not logged in.
    if (bank_.settings().blocked)
        return {to_client::kBlocked};
    loggedIn_ = true;

    // The client does not show the last two bytes.
    return {to_client::kWantDocument, {}, formatText("\r\n Вас приветствует %s.\r\n"_dos, bank_.settings().name)};
}

namespace {

std::string unstampedId()
{
    return "{unstamped-" + platform::hexText(platform::randomBytes(16), platform::HexCase::Upper) + "}";
}

}  // namespace

Parcel Teller::considerOffer(const Header& offer)
{
    const auto length = offer.number(item::kLength);
    if (!length)
        throw Failure("an offer without a length");
    // Drops any earlier upload before the new offer is judged, so that after a refusal no packet
    // can land in the old file.
    upload_.reset();
    offered_ = {.guid = offer.value(item::kGuid),
                .type = core::leadingNumber(offer.value(item::kType)),
                .length = *length,
                .comment = WIN2DOS(WinText::fromBytes(offer.value(item::kComment)))};

    // The certificate modules stamp no GUID: such a document is taken as a new one each time it comes.
    if (offered_.guid.empty())
        offered_.guid = unstampedId();
    const auto held = bank_.find(offered_.guid);
    // The same GUID with another type or length is a clash, which ends the connection.
    if (held && (held->type != offered_.type || held->length != offered_.length))
        return {to_client::kGuidClash};
    // A client that lost the connection before its receipt came can offer the document again and
    // gets the same receipt, without a second copy. This comes before the refused types, so a held
    // document is acknowledged even if its type is now refused.
    if (held)
        return {to_client::kHeldAlready, Header().add(item::kReceiptId, held->receiptId)};
    if (bank_.settings().refusedTypes.contains(offered_.type))
        return {to_client::kTypeRefused};

    upload_ = bank_.partialFile(offered_);
    // The size tells the client where to go on: if the partial file already holds 8000 bytes, the
    // next packet is to start at 8000.
    return {to_client::kWantPacket, Header().add(item::kBinLength, upload_->size())};
}

Parcel Teller::takePacket(const Parcel& packet)
{
    // Packets are appended at the current end; an offset in the packet's header is not looked at.
    upload_->write(upload_->size(), packet.data);
    if (packet.event == to_bank::kPacket)
        return {to_client::kWantPacket, Header().add(item::kBinLength, upload_->size())};

    upload_->finish();
    const auto bytes = platform::readFile(upload_->path());
    if (!bytes)
        throw Failure("cannot read " + upload_->path());
    const std::string receiptId = bank_.keep(offered_, *bytes);
    // Removed only once the bank has kept the document, so a Failure before that leaves the
    // received bytes on disk.
    platform::removeFile(upload_->path());
    upload_.reset();
    return {to_client::kReceipt, Header().add(item::kReceiptId, receiptId)};
}

Parcel Teller::announceNext()
{
    // The number of the last announced answer is the starting point for the next search, with 0 at
    // the beginning.
    delivery_ = bank_.nextDelivery(delivery_ ? delivery_->number : 0);
    return delivery_ ? Parcel(to_client::kAnnouncement, delivery_->announcement) : Parcel(to_client::kEnd);
}

Parcel Teller::packetFrom(std::optional<std::int64_t> offset) const
{
    // An offset equal to the size is allowed and gives an empty last packet, as for an empty
    // answer.
    if (!offset || *offset > std::ssize(delivery_->bytes))
        throw Failure("an offset outside the answer");
    // An answer of 9000 bytes goes out from offsets 0, 4000 and 8000, the last with 1000 bytes.
    // Exactly 4000 remaining bytes are already the last packet.
    const bool last = delivery_->bytes.size() - *offset <= kPacketSize;
    return {last ? to_client::kLastPacket : to_client::kPacket, Header().add(item::kBinLength, *offset),
            delivery_->bytes.substr(*offset, kPacketSize)};
}

bool isLastWord(const Parcel& reply)
{
    // A refused type or a document held already is not among these, so the client can go on with
    // its next offer.
    return reply.event == to_client::kEnd || reply.event == to_client::kLoginRefused ||
           reply.event == to_client::kBlocked || reply.event == to_client::kGuidClash;
}

}  // namespace practicebank
