#pragma once

#include "crypto/ukt/key_files.h"
#include "crypto/ukt/ukt.h"
#include "platform/gost/gost.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ukt {

inline constexpr std::size_t kMostSlots = 20;

/// One candidate signer or sender of a decryption context.
struct KeySlot {
    platform::gost::Point publicKey{};
    std::string name;  ///< Stored form.
    KeyId keyId{};
    platform::gost::Point mutualKey{};
    bool signer = false;  ///< Verified a signature in the latest check.
};

}  // namespace ukt

/// The context of both kinds, with the session key of an encryption or the candidate keys of a decryption.
struct ZbrContext {
    ZbrContext() = default;
    ZbrContext(const ZbrContext&) = delete;
    ZbrContext& operator=(const ZbrContext&) = delete;
    /// Wipes the session key and the mutual keys.
    ~ZbrContext();

    std::optional<platform::gost::CipherKey> sessionKey;
    std::string wrappedKeys;  ///< 64 bytes a recipient.
    std::string keyIds;       ///< 32 bytes a recipient: the sender's key ID.
    std::vector<ukt::KeySlot> slots;
    std::string headerKeyIds;  ///< Of the encrypted file named at creation.
    std::string lastError;
    int packFlag = 0;

    /// Adds a failing step to the error text: "text codenum:code", joined to the earlier ones by " | ".
    int fail(std::string_view step, int code);

    /// Starts a check: no slot has signed anything yet.
    void clearSigners();
};

namespace ukt {

/// Every context and buffer that the library hands out comes from here, so that I_ZBRFree can tell them apart.
[[nodiscard]] ZbrContext* newContext();
/// A zero-terminated copy of the text.
[[nodiscard]] char* newText(std::string_view text);
void release(void* pointer);

}  // namespace ukt
