#pragma once

#include "contracts/crypto_module.h"

namespace sealgamma {

enum class RunStart {
    NotStarted,  ///< no signature, no bank, or none of that name
    Walked,      ///< whatever became of the rows
};

// With a `keyPass` nobody is asked anything: the run takes its signature from there.

/// Signs and encrypts as the signer that the prompt names. A silent run keeps its messages to itself.
RunStart runCoding(contracts::CryptoTask& task, const contracts::CryptoKeyPass* keyPass, bool verbose);

/// A run with a `keyPass` is silent.
RunStart runDecoding(contracts::CryptoTask& task, const contracts::CryptoKeyPass* keyPass);

}  // namespace sealgamma
