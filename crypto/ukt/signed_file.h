#pragma once

// The signed file: "01", the data's length, the data and 64 bytes per signature, each over the data alone.

#include "platform/gost/gost.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ZbrContext;

namespace ukt {

struct UserKey;

inline constexpr std::size_t kSignedHeaderSize = 12;
inline constexpr std::size_t kSignatureSize = 64;

/// What an empty file is signed as, and turned back into by decryption.
inline constexpr std::string_view kEmptyData = "\x95\x95";

[[nodiscard]] bool looksSigned(std::string_view file);

struct SignedParts {
    std::string_view data;
    std::string_view signatures;  ///< A whole number of signatures.
};

/// Empty unless the file begins with "01", its length field is sound and the rest is whole signatures.
[[nodiscard]] std::optional<SignedParts> splitSigned(std::string_view file);

struct SignedLayout {
    std::uint64_t dataSize = 0;
    std::uint64_t signaturesSize = 0;
};

/// The same from a file's first bytes and its size, for a file that is not read whole.
[[nodiscard]] std::optional<SignedLayout> signedLayout(std::string_view header, std::uint64_t fileSize);

[[nodiscard]] std::string signedHeader(std::size_t dataSize);

/// Marks the context's slots whose keys verify a signature, each signature by the first key that verifies it.
/// The data is hashed once, however many keys and signatures there are.
void markSigners(ZbrContext& context, std::string_view data, std::string_view signatures);

/// Marks the signers of a signed file's data, unpacked first when it is packed, which sets bit 0 of the pack flag.
/// `data` then points to what the signatures cover. False when data that begins like packed data neither unpacks nor
/// verifies as it stands.
[[nodiscard]] bool checkSigners(ZbrContext& context, std::string_view& data, std::string& unpacked,
                                std::string_view signatures);

[[nodiscard]] std::optional<platform::gost::Signature> signData(std::string_view data,
                                                                const platform::gost::SecretKey& secret);

/// I_ZBRMakeSignFile after its arguments are checked and normalised.
[[nodiscard]] int makeSignedFile(ZbrContext& context, const char* inFile, const char* outFile, const UserKey& key);

/// I_ZBRVerifySignFile.
[[nodiscard]] int verifySignedFile(ZbrContext& context, const char* file);

}  // namespace ukt
