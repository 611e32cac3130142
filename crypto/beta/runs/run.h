#pragma once

#include "contracts/crypto_module.h"

namespace sealbeta {

/// Signs and encrypts as the signer that the prompt names. A silent run keeps its messages to itself.
void runCoding(contracts::CryptoTask& task, bool verbose);

/// Decodes the rows without a DEST; the prompt asks as for signing, as it always has.
void runDecoding(contracts::CryptoTask& task);

}  // namespace sealbeta
