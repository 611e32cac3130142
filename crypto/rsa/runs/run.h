#pragma once

#include "crypto/rsa/keys/key_source.h"

namespace sealomega {

enum class RunResult {
    Refused,   ///< the keys or the engine could not be reached
    NoSigner,  ///< the prompt was cancelled, or no name was given
    Walked,    ///< whatever became of the rows
};

// With a `keyPass` nobody is asked for the signer, and the protocol is never shown. A decoding run then also keeps
// its own messages to itself.

RunResult runCoding(contracts::CryptoTask& task, const contracts::CryptoKeyPass* keyPass, const KeyWait& waitForKey);
RunResult runDecoding(contracts::CryptoTask& task, const contracts::CryptoKeyPass* keyPass, const KeyWait& waitForKey);

}  // namespace sealomega
