#pragma once

#include "crypto/rsa/engine/protocol.h"

namespace rsa {

struct PassPhraseChange {
    std::string userId;
    std::string oldPass;
    std::string newPass;  ///< an empty one leaves the key unprotected
    std::string publicRing;
    std::string secretRing;
};

struct ChangeResult {
    int code = 0;        ///< 0, or -1 when nothing was changed
    std::string status;  ///< for the user; not every failure has one

    [[nodiscard]] bool succeeded() const { return code == 0; }
};

/// Replaces one key packet of the secret ring, and keeps the ring as it was under the extension ".bak".
[[nodiscard]] ChangeResult changeSecretKeyPass(const PassPhraseChange& change, Protocol& protocol);

}  // namespace rsa
