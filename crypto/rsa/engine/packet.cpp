/*
 * Translates between the head of a packet and its type and length. The first byte holds a mark in
 * its top bit, the type in the middle and a code for the size of the length field in the lowest
 * two bits; the length follows, most significant byte first.
 */
#include "crypto/rsa/engine/packet.h"

#include <algorithm>

namespace rsa {
namespace {

constexpr std::uint8_t kPacketMark = 0x80;
constexpr std::uint8_t kLengthFieldMask = 3;
constexpr int kTypeShift = 2;

std::size_t sizeOf(LengthField field)
{
    return field == LengthField::None ? 0 : std::size_t{1} << static_cast<int>(field);
}

LengthField shortestFieldFor(std::uint64_t length)
{
    // A length of 255 still fits one byte, 256 takes two and 65536 takes four.
    if (length <= 0xFF)
        return LengthField::OneByte;
    return length <= 0xFFFF ? LengthField::TwoBytes : LengthField::FourBytes;
}

}  // namespace

PacketType packetTypeOf(std::string_view bytes)
{
    if (bytes.empty() || (bytes.front() & kPacketMark) == 0)
        return PacketType::None;
    // For the byte 0x99, clearing the mark leaves 0x19, and the shift gives type 6.
    return PacketType((byteAt(bytes, 0) & ~kPacketMark) >> kTypeShift);
}

bool isLiteral(PacketType type)
{
    return type == PacketType::Literal || type == PacketType::OldLiteral;
}

bool looksLikeMessage(std::string_view bytes)
{
    using enum PacketType;
    constexpr PacketType kOpeningTypes[] = {SessionKey, Signature, SecretKey,  PublicKey,
                                            Compressed, Encrypted, OldLiteral, Literal};
    return std::ranges::count(kOpeningTypes, packetTypeOf(bytes)) > 0;
}

PacketHead readPacketHead(FieldReader& fields)
{
    // The type has to be taken before the next line consumes its byte.
    PacketHead head{packetTypeOf(fields.rest())};
    const auto field = LengthField(fields.byte() & kLengthFieldMask);
    // Without a length field the length stays unset, which is different from 0.
    if (field != LengthField::None)
        head.length = fields.number(sizeOf(field));
    return head;
}

std::string packetHead(PacketType type, std::uint64_t length, LengthField field)
{
    // The caller's choice is a lower bound: a length of 300 with OneByte gets two bytes.
    field = std::max(field, shortestFieldFor(length));
    const int first = kPacketMark | static_cast<int>(type) << kTypeShift | static_cast<int>(field);
    return static_cast<char>(first) + bigEndian(length, sizeOf(field));
}

std::string packet(PacketType type, std::string_view body, LengthField field)
{
    return packetHead(type, body.size(), field).append(body);
}

}  // namespace rsa
