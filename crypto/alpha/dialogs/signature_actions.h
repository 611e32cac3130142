#pragma once

// What the settings dialog does to add or keep up a signature: each asks the user for what it needs and tells of its
// failures. The records they make go into the dialog's working copy; nothing is saved here.

#include "contracts/crypto_module.h"
#include "kernel/data/taskfile/simple_record.h"

#include <functional>
#include <optional>

namespace sealalpha {

/// Whether the list of signatures refuses a new one of that name.
using NameCheck = std::function<bool(const WinText& name)>;

/// A new key on a new carrier, for a signature without a role yet.
struct CreatedSignature {
    core::SimpleRecord record;
    WinText password;
};
[[nodiscard]] std::optional<CreatedSignature> createSignatureRecord(const NameCheck& refuses);

/// A signature whose carrier and certificate exist: the certificate is the one of the owner's name that belongs to the
/// key the password opens.
[[nodiscard]] std::optional<core::SimpleRecord> registerSignatureRecord(contracts::SignerRole role,
                                                                        const NameCheck& refuses);

void changeSignaturePassword(const WinText& name, std::string_view carrier);

/// Installs a certificate that the user names for the signature, and its authority's, and gives the signature the
/// role. False, after a message, when nothing was installed.
[[nodiscard]] bool importCertificates(core::SimpleRecord& signature, contracts::SignerRole role);

}  // namespace sealalpha
