#pragma once

// What RSA is applied to: some data, padded to the length of the modulus. See docs/formats/rsa-messages.md.

#include "crypto/rsa/engine/number.h"

namespace rsa {

/// Shorter keys leave no room for the data.
inline constexpr unsigned kSmallestModulusBits = 256;

enum class BlockType : std::uint8_t { Signature = 1, SessionKey = 2 };

/// In the older layout, with the data first and the type last, which is the one that the bank reads.
[[nodiscard]] Number makeBlock(BlockType type, std::string_view data, const Number& modulus);

/// The data of a block in the older or the standard layout; nothing when it is damaged or of the other type.
[[nodiscard]] std::optional<Secret> readBlock(BlockType type, const Number& block, const Number& modulus);

}  // namespace rsa
