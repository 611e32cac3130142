#pragma once

#include "contracts/crypto_module.h"

#include <ctime>

namespace sealalpha {

/// Signs as the signer that the prompt names, and encrypts for the bank what needs no other signature. A silent run
/// keeps its messages to itself, but for a wrong password.
void runCoding(contracts::CryptoTask& task, bool verbose);

/// Decrypts and verifies; with a `keyPass` nobody is asked anything, and a document that the bank did not sign stays
/// undecoded.
void runDecoding(contracts::CryptoTask& task, const contracts::CryptoKeyPass* keyPass);

enum class Validity { Valid, EndsSoon, Ended };

/// Whether a certificate that ends on that day may still sign today: through its last day, with a warning from the
/// given number of days before it on.
[[nodiscard]] Validity validityOn(std::time_t today, std::time_t notAfter, int warningDays);

}  // namespace sealalpha
