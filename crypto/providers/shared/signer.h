#pragma once

#include "contracts/crypto_module.h"
#include "crypto/providers/shared/messages.h"

#include <optional>

namespace core {
class SimpleTask;
}

namespace providers {

struct Signer {
    std::string name;
    contracts::SignerRole role = contracts::SignerRole::None;
};

/// The first signature of exactly that name in a key section. Reports when there is none.
[[nodiscard]] std::optional<Signer> findSigner(const core::SimpleTask& settings, std::string_view keySection,
                                               std::string_view name, Attendance attendance);

}  // namespace providers
