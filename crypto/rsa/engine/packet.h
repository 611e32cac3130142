#pragma once

// The framing of messages and keyrings; see docs/formats/rsa-messages.md.

#include "crypto/rsa/engine/bytes.h"

#include <optional>

namespace rsa {

enum class PacketType : std::uint8_t {
    None = 0,
    SessionKey = 1,
    Signature = 2,
    SecretKey = 5,
    PublicKey = 6,
    Compressed = 8,
    Encrypted = 9,
    OldLiteral = 10,
    Literal = 11,
    Trust = 12,
    UserId = 13,
    Comment = 14,
};

/// The size of the length field, as the two low bits of a packet's first byte give it.
enum class LengthField : std::uint8_t { OneByte, TwoBytes, FourBytes, None };

inline constexpr std::size_t kLongestPacketHead = 5;
inline constexpr std::uint64_t kLongestPacketBody = 0xFFFF'FFFF;

inline constexpr char kPacketVersion = 2;

// Each kind of algorithm has just one member.
inline constexpr char kRsaAlgorithm = 1;
inline constexpr char kMd5Algorithm = 1;
inline constexpr char kIdeaAlgorithm = 1;
inline constexpr char kDeflateAlgorithm = 1;

inline constexpr std::size_t kTimeSize = 4;

struct PacketHead {
    PacketType type = PacketType::None;
    std::optional<std::uint32_t> length;  ///< without one, the packet runs to the end of the file
};

/// The type that the first of these bytes announces.
[[nodiscard]] PacketType packetTypeOf(std::string_view bytes);

[[nodiscard]] bool isLiteral(PacketType type);

/// Whether bytes that start so may be a message already.
[[nodiscard]] bool looksLikeMessage(std::string_view bytes);

PacketHead readPacketHead(FieldReader& fields);

/// The field is widened when the length needs it.
[[nodiscard]] std::string packetHead(PacketType type, std::uint64_t length, LengthField field = LengthField::OneByte);

[[nodiscard]] std::string packet(PacketType type, std::string_view body, LengthField field = LengthField::OneByte);

}  // namespace rsa
