#pragma once

#include "contracts/crypto_module.h"

namespace sealgamma {

/// Asks for the signer, and signs and encrypts as that one.
void runCoding(contracts::CryptoTask& task, bool verbose);

enum class DecodingStart { NotStarted, Walked };

/// With a `keyPass` nobody is asked anything: the run takes its signature, and keeps its messages to itself.
DecodingStart runDecoding(contracts::CryptoTask& task, const contracts::CryptoKeyPass* keyPass);

}  // namespace sealgamma
