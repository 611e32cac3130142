#pragma once

// The key and request entries of the crypto module whose carriers keep one secret key each, which the older request
// maker binds by name as well. Paths are stored paths; passwords cp866, empty for none.

#include "contracts/certificate_module.h"
#include "kernel/data/binding/export.h"
#include "platform/os/encoding.h"

#include <string_view>

namespace contracts::carrier {

inline constexpr std::string_view kModule = "sealbeta.dll";

/// Makes the carrier (or uses the one that is there) and its secret key: 0, or the code that was shown.
inline constexpr core::Export<int(bool createCarrier, std::string_view carrierPath)> kMakeKey{"_MAKEKEY"};

/// The same, with the new key protected by the password.
inline constexpr core::Export<int(bool createCarrier, std::string_view carrierPath, std::string_view password)>
    kMakeKeyPsw{"_MAKEKEY_PSW"};

/// Protects a key file that has no password yet; an empty carrier path skips the check of the carrier.
inline constexpr core::Export<int(std::string_view carrierPath, std::string_view keyFile, std::string_view password)>
    kChangeKeyPsw{"_CHANGE_KEY_PSW"};

/// Writes a certificate request for the carrier's key: 0, or the code that was shown.
inline constexpr core::Export<int(const NameFields& subject, std::string_view requestFile, std::string_view carrierPath,
                                  std::string_view password)>
    kMakeSert{"_MAKESERT"};

}  // namespace contracts::carrier
