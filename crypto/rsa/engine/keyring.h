#pragma once

#include "crypto/rsa/engine/key.h"
#include "crypto/rsa/engine/packet.h"

#include <vector>

namespace rsa {

/// The bits of the trust byte that follows a key.
namespace trust {
inline constexpr std::uint8_t kLevelMask = 0x03;
inline constexpr std::uint8_t kComplete = 0x03;
inline constexpr std::uint8_t kDisabled = 0x20;
inline constexpr std::uint8_t kApproved = 0x80;
}  // namespace trust

/// A key with all that its ring says about it.
struct RingKey {
    PublicKey key;
    std::optional<std::string_view> secretFields;  ///< only of a secret key
    std::size_t offset = 0;                        ///< of the key packet in the ring
    std::size_t size = 0;
    std::uint8_t trust = 0;
    std::optional<std::size_t> trustOffset;
    bool revoked = false;
    std::vector<std::string_view> userIds;
    std::vector<std::string_view> certifiers;  ///< key IDs, as the signatures after the user IDs claim them

    [[nodiscard]] bool isDisabled() const { return (trust & trust::kDisabled) != 0; }
};

/// A keyring file as it was when it was read. Its keys point into it.
class Keyring {
public:
    /// Why the list of keys ends. The keys before a fault can still be used.
    enum class End { Whole, Missing, Damaged, UnknownVersion };

    explicit Keyring(std::string_view path);
    Keyring(const Keyring&) = delete;
    Keyring& operator=(const Keyring&) = delete;
    ~Keyring();

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] std::string_view bytes() const { return bytes_; }
    [[nodiscard]] const std::vector<RingKey>& keys() const { return keys_; }
    [[nodiscard]] End end() const { return end_; }

private:
    End readPackets();
    End addKey(PacketType type, std::string_view packet, std::string_view body);
    [[nodiscard]] bool addDetail(PacketType type, std::string_view body);
    [[nodiscard]] std::size_t offsetOf(std::string_view part) const { return part.data() - bytes_.data(); }

    std::string path_;
    std::string bytes_;
    std::vector<RingKey> keys_;
    bool rightAfterKey_ = false;
    End end_;
};

}  // namespace rsa
