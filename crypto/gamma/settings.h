#pragma once

#include "crypto/providers/shared/signer.h"
#include "platform/os/encoding.h"

#include <optional>

namespace core {
class SimpleTask;
}

namespace sealgamma {

inline constexpr std::string_view kKeySection = "KeyCPC";
inline constexpr std::string_view kBankSection = "SetCPC";

// The keys of a signature's record besides its name and role.
inline constexpr std::string_view kPublicFolder = "keyDirPub";
inline constexpr std::string_view kSecretFolder = "keyDirSec";
inline constexpr std::string_view kKeyId = "keyID";

/// A signature of section KeyCPC with its password, as the token library takes them.
struct Signature {
    providers::Signer signer;  ///< the name as stored, in cp866
    WinText name;
    WinText password;
    std::string publicFolder;  ///< each as keyFolder() gives it
    std::string secretFolder;
};

/// The first record of that name; nothing after a message, unless the run is silent.
[[nodiscard]] std::optional<Signature> findSignature(const core::SimpleTask& settings, const contracts::KeyAnswer& key,
                                                     providers::Attendance attendance);

/// The name of the bank's key, as it was typed; nothing when the settings hold no bank.
[[nodiscard]] std::optional<WinText> bankKeyName(const core::SimpleTask& settings);

/// Whether the bank is to receive its documents packed.
[[nodiscard]] bool packsForBank(const core::SimpleTask& settings);

/// DATA\ukt.ini: how new keys are made.
struct KeyRules {
    int yearsValid = 1;
    std::string publicFolder;  ///< of every new key, when not empty
};
[[nodiscard]] KeyRules readKeyRules();

}  // namespace sealgamma
