#pragma once

// TfTypeSign: which role a new signature takes.

#include "contracts/crypto_module.h"

#include <optional>

namespace providers {

/// Modal over the current window, with the first signature chosen; nothing when cancelled.
[[nodiscard]] std::optional<contracts::SignerRole> chooseSignatureKind();

}  // namespace providers
