/*
 * Gives the words that the two sides of a parcel dialogue exchange: event names, grouped by the
 * side that sends them, and the names of header items. The client opens with its login, and from
 * then on the bank's events drive it, as comm/tcp/dialogue.cpp shows. That code compares an event
 * as a whole string, so a single changed letter turns a known event into an unknown one, which
 * ends the session.
 */
#pragma once

// The words of the parcel protocol (docs/formats/parcel-protocol.md).

#include <string_view>

/// What the client sends.
namespace parcel::to_bank {
inline constexpr std::string_view kLogin = "server.handle.client.auth.parcel";
inline constexpr std::string_view kOffer = "server.handle.client.data.parcel.request";
inline constexpr std::string_view kPacket = "server.handle.requested.data.parcel.packet";
// Ends a document. It is shorter than a full packet, and empty when the bytes left to send made up
// whole packets.
inline constexpr std::string_view kLastPacket = "server.handle.requested.data.parcel.last.packet";
inline constexpr std::string_view kReceiptTaken = "server.send.data.parcel.to.stack";
inline constexpr std::string_view kNoDocuments = "server.handle.client.no.data.parcel";
// Its bin-length item names the offset from which the bank is to go on.
inline constexpr std::string_view kWantPacket = "server.handle.client.answer.confirmation.ok";
inline constexpr std::string_view kAnswerTaken = "server.handle.client.complete.answer.receiving";
inline constexpr std::string_view kAnswerSkipped = "server.handle.client.next.answer.claim";
}  // namespace parcel::to_bank

/// What the bank sends.
namespace parcel::to_client {
inline constexpr std::string_view kWantDocument = "client.send.first.data.parcel.request";
// Has two uses: on its own it starts a document at the offset in bin-length, and between two
// packets it merely confirms the one before.
inline constexpr std::string_view kWantPacket = "client.send.requested.data.parcel.packet";
inline constexpr std::string_view kReceipt = "client.mark.data.parcel.as.complete";
// Must carry a recvid like a receipt, but is accepted without the document's bytes having gone
// out.
inline constexpr std::string_view kHeldAlready = "client.set.parcel.as.marked.already";
inline constexpr std::string_view kTypeRefused = "client.parcel.has.incorrect.type";
inline constexpr std::string_view kGuidClash = "client.change.parcel.guid";
inline constexpr std::string_view kAnnouncement = "client.recv.answer.request";
inline constexpr std::string_view kPacket = "client.recv.answer.data.packet";
inline constexpr std::string_view kLastPacket = "client.recv.answer.data.last.packet";
inline constexpr std::string_view kEnd = "client.end.session";
inline constexpr std::string_view kLoginRefused = "client.accept.invalid.authentication";
inline constexpr std::string_view kBlocked = "client.accept.blocked.state";
}  // namespace parcel::to_client

/// The names of header items.
namespace parcel::item {
inline constexpr std::string_view kClient = "CLIENT";
inline constexpr std::string_view kGuid = "guid";
inline constexpr std::string_view kType = "type";
inline constexpr std::string_view kLength = "len";
inline constexpr std::string_view kDest = "dest";
inline constexpr std::string_view kComment = "comment";
inline constexpr std::string_view kBinLength = "bin-length";  ///< A size in an announcement, elsewhere an offset.
inline constexpr std::string_view kFile = "file";
inline constexpr std::string_view kReceiptId = "recvid";
inline constexpr std::string_view kParent = "parentAnswId";
inline constexpr std::string_view kSignOnly = "sign.only";
}  // namespace parcel::item
