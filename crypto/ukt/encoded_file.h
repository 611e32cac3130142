#pragma once

// The encrypted file: "02", the lengths W and K, the body under the session key, the session key wrapped for each
// recipient, and the sender's key ID for each. The body holds the signed file's data and signatures and a hash.

#include "crypto/ukt/key_files.h"
#include "platform/gost/gost.h"

#include <optional>
#include <string>
#include <string_view>

struct ZbrContext;

namespace ukt {

inline constexpr std::size_t kWrappedKeySize = 64;
inline constexpr std::size_t kKeyIdSize = 32;

/// The initialisation vector of every gamma, for the wrapped keys and the bodies alike: one constant of the library.
inline constexpr platform::gost::Iv kGammaIv{0x55, 0x4B, 0x54, 0x2D, 0x49, 0x56, 0x30, 0x31};

/// The key-ID list of an encrypted file, or empty when it is not one.
[[nodiscard]] std::optional<std::string> keyIdsOf(std::string_view file);

/// Wraps the context's session key for a recipient and adds the sender's key ID: 0, or a step code.
[[nodiscard]] int wrapSessionKey(ZbrContext& context, const UserKey& sender, const platform::gost::Point& recipient);

enum class Packing { Off, On };

/// I_ZBREncodeFile and I_ZBREncodePackFile, with the error text recorded: 0 or 1.
[[nodiscard]] int encodeFile(ZbrContext& context, const char* inFile, const char* outFile, Packing packing);

/// I_ZBRDecodeFile: 0 or 1.
[[nodiscard]] int decodeFile(ZbrContext& context, const char* inFile, const char* outFile);

/// The mutual key of a user and a peer, whose first 32 bytes are their key-encryption key.
[[nodiscard]] std::optional<platform::gost::Point> mutualKeyOf(const platform::gost::SecretKey& secret,
                                                               const platform::gost::Point& peer);

}  // namespace ukt
