#pragma once

#include "contracts/crypto_module.h"

namespace sealdelta {

/// Signs and encrypts as the signature that the user picks in the module's own chooser. A silent run takes the
/// signature from the host's prompt instead, and keeps its messages to itself.
void runCoding(contracts::CryptoTask& task, bool verbose);

/// Decodes the rows without a DEST, under the signature that the user picks.
void runDecoding(contracts::CryptoTask& task);

}  // namespace sealdelta
