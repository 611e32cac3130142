#pragma once

#include "contracts/crypto_module.h"
#include "crypto/providers/shared/messages.h"

#include <optional>

namespace core {
class SimpleRecord;
class SimpleTask;
}  // namespace core

namespace providers {

struct Signer {
    std::string name;
    contracts::SignerRole role = contracts::SignerRole::None;
    /// The roles of all signatures of its key section, or-ed together: what the keys at hand can give a document.
    int rolesAtHand = 0;
};

/// The first signature of exactly that name in a key section. Reports when there is none.
[[nodiscard]] std::optional<Signer> findSigner(const core::SimpleTask& settings, std::string_view keySection,
                                               std::string_view name, Attendance attendance);

/// The same signature with its record, where the module keeps what else it knows of it.
struct SignerRecord {
    Signer signer;
    const core::SimpleRecord& record;
};
[[nodiscard]] std::optional<SignerRecord> findSignerRecord(const core::SimpleTask& settings,
                                                           std::string_view keySection, std::string_view name,
                                                           Attendance attendance);

}  // namespace providers
