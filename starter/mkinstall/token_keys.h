#pragma once

#include <string>

namespace starter {

/// Turns the installation over to the token library's module: a key for each signature that the settings name, all
/// in one key folder with the bank's public key, and the bank's key with the signers' public keys.
void installTokenKeys(const std::string& root, std::string_view passPhrase);

}  // namespace starter
