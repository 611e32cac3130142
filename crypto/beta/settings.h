#pragma once

#include "contracts/certificate_module.h"
#include "crypto/providers/shared/signer.h"
#include "platform/os/encoding.h"

#include <optional>

namespace core {
class SimpleRecord;
class SimpleTask;
}  // namespace core

namespace sealbeta {

inline constexpr std::string_view kKeySection = contracts::kCertificateKeySection;
inline constexpr std::string_view kSetSection = contracts::kCertificateBankSection;

// The keys of a signature's record besides its name and role. Their values are paths in cp1251, relative to the
// installation unless absolute, each ending where the user's folder choice ended.
using contracts::kBankCert;
using contracts::kCaFile;
using contracts::kCertFile;
using contracts::kCertPath;
using contracts::kKeyPath;

/// Where an older carrier keeps its one secret key, below its folder.
inline constexpr std::string_view kSecretKeyFile = "DB\\CRYPT\\ckd.key";

/// A signature of section KeyMP with the files it works with, as stored paths (cp866).
struct Signature {
    providers::Signer signer;
    std::string password;  ///< cp866
    std::string keyFolder;
    std::string certificateFile;
    std::string authorityFile;
    std::string bankCertificateFile;

    [[nodiscard]] std::string secretKeyFile() const { return keyFolder + std::string(kSecretKeyFile); }
};

/// A record's path (cp1251) as a path the system can open: "a:" stays for the carrier layer to map.
[[nodiscard]] std::string pathOf(std::string_view recordValue);

/// The same for a key of the record.
[[nodiscard]] std::string storedPath(const core::SimpleRecord& record, std::string_view key);

/// A path the dialog chose, as the record keeps it.
[[nodiscard]] std::string recordPath(std::string_view path);

/// The first record of that name; nothing after a message, unless the run is silent.
[[nodiscard]] std::optional<Signature> findSignature(const core::SimpleTask& settings, const contracts::KeyAnswer& key,
                                                     providers::Attendance attendance);

}  // namespace sealbeta
