/*
 * Loads a ring file into memory and turns its packets into a list of keys whose details are views
 * into that memory. readPackets walks the file in order: addKey starts an entry, and addDetail
 * attaches what follows to the latest one, so the order of packets carries meaning. rightAfterKey_
 * links the two, telling whether a trust or signature packet concerns the key itself. The first
 * fault ends the walk, and the entries before it stay.
 */
#include "crypto/rsa/engine/keyring.h"

#include "platform/os/file_system.h"

#include <cstring>
#include <utility>

namespace rsa {
namespace {

constexpr char kEndOfFile = 26;
constexpr std::size_t kLongestBody = 895;
constexpr std::size_t kLongestUserId = 255;
constexpr std::size_t kLongestRevocation = 170;
constexpr std::size_t kSignatureClassOffset = 2;
constexpr char kRevocationClass = 0x20;

// The lower bound on the size has to be tested before the class byte is read.
bool isRevocation(std::string_view signature)
{
    return signature.size() > kSignatureClassOffset && signature.size() <= kLongestRevocation &&
           signature[kSignatureClassOffset] == kRevocationClass;
}

/// The key ID, which follows the version and the digested material. Empty when the packet is cut short.
std::string_view makerOf(std::string_view signature)
{
    FieldReader fields(signature);
    fields.byte();
    // The second byte tells how much digested material to skip. If it is 5, the key ID takes bytes
    // 7 to 14.
    fields.bytes(fields.byte());
    return fields.bytes(kKeyIdSize);
}

}  // namespace

Keyring::Keyring(std::string_view path) : path_(path), end_(End::Missing)
{
    if (auto bytes = platform::readFile(path)) {
        // The bytes must be in their final place before the packets are read, because the entries
        // point into them.
        bytes_ = std::move(*bytes);
        end_ = readPackets();
    }
}

Keyring::~Keyring()
{
    // An ordinary memset just before the release could be optimized away, leaving secret fields in
    // freed memory.
    explicit_bzero(bytes_.data(), bytes_.size());
}

Keyring::End Keyring::readPackets()
{
    FieldReader ring(bytes_);
    // The end mark lacks the high bit that a packet head has, so it cannot be taken for one. What
    // follows it is ignored.
    while (!ring.rest().empty() && ring.rest().front() != kEndOfFile) {
        const char* const start = ring.rest().data();
        const auto [type, length] = readPacketHead(ring);
        const std::string_view body = ring.bytes(length.value_or(0));
        if (!ring.ok() || !length || body.size() > kLongestBody)
            return End::Damaged;

        if (type == PacketType::PublicKey || type == PacketType::SecretKey) {
            if (const End end = addKey(type, {start, ring.rest().data()}, body); end != End::Whole)
                return end;
        } else if (!addDetail(type, body)) {
            return End::Damaged;
        }
    }
    return End::Whole;
}

Keyring::End Keyring::addKey(PacketType type, std::string_view packet, std::string_view body)
{
    // Tested ahead of the reader, which would report another version as mere damage.
    if (!body.empty() && body.front() != kPacketVersion)
        return End::UnknownVersion;
    FieldReader fields(body);
    RingKey entry{.key = readPublicFields(fields), .offset = offsetOf(packet), .size = packet.size()};
    if (!fields.ok())
        return End::Damaged;
    if (type == PacketType::SecretKey)
        entry.secretFields = fields.rest();
    keys_.push_back(std::move(entry));
    rightAfterKey_ = true;
    return End::Whole;
}

// Trust and signature packets speak of the key itself only before its first user ID or signature.
bool Keyring::addDetail(PacketType type, std::string_view body)
{
    switch (type) {
    case PacketType::Trust:
        if (body.size() == 1 && rightAfterKey_ && !keys_.back().trustOffset) {
            keys_.back().trust = byteAt(body, 0);
            keys_.back().trustOffset = offsetOf(body);
        }
        return body.size() == 1;
    case PacketType::Signature:
        // Taking the flag ends the key's own section: the first signature there can revoke the key
        // but is never listed as a certifier. A set flag also means that keys_ is not empty.
        if (std::exchange(rightAfterKey_, false))
            keys_.back().revoked = isRevocation(body);
        else if (const std::string_view keyId = makerOf(body); !keyId.empty() && !keys_.empty())
            keys_.back().certifiers.push_back(keyId);
        return true;
    case PacketType::UserId:
        if (body.size() > kLongestUserId)
            return false;
        rightAfterKey_ = false;
        // Details that come before the first key are accepted and dropped.
        if (!keys_.empty())
            keys_.back().userIds.push_back(body);
        return true;
    default:
        return type == PacketType::Comment;
    }
}

}  // namespace rsa
