#pragma once

#include "crypto/rsa/engine/key_lookup.h"

namespace rsa {

/// Where the engine works; kept from one operation to the next.
struct EnginePaths {
    std::string publicRing;
    std::string secretRing;
    std::string temporaryFolder;  ///< empty, or with its trailing separator
};

/// One operation: what it was given, and what it finds out.
struct Call {
    const EnginePaths& paths;
    std::string_view input;
    std::string_view output;
    PassPhrase passPhrase;

    Protocol protocol;
    std::vector<std::string> signers;
    std::vector<std::string> recipients;
    bool passPhraseRefused = false;  ///< a secret key that the message is for would not open with the pass phrase
};

}  // namespace rsa
