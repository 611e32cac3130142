#pragma once

#include "crypto/providers/shared/signer.h"

#include <optional>

namespace core {
class SimpleTask;
}

namespace sealalpha {

/// A signature of section KeyMP: where its keys and its certificate are. Stored paths, cp866.
struct Signature {
    providers::Signer signer;
    std::string carrier;      ///< KeyPath, with its trailing separator
    std::string certificate;  ///< CertPath followed by CertFile
};

/// The first record of that name; nothing after a message, unless the run is silent.
[[nodiscard]] std::optional<Signature> findSignature(const core::SimpleTask& settings, std::string_view name,
                                                     providers::Attendance attendance);

/// The first record of section SetMP.
struct BankSettings {
    std::string folder;       ///< DirBankCert
    std::string certificate;  ///< DirBankCert followed by BankCert
    int warningDays = 14;     ///< CONFIRM_DAY: how long before its end a certificate is to be replaced
};

/// Nothing when the settings hold no bank.
[[nodiscard]] std::optional<BankSettings> bankSettings(const core::SimpleTask& settings);

}  // namespace sealalpha
