#pragma once

// Certificate requests for the keys of a carrier, and what a request holds. The request is PEM text; the module never
// looks inside it but through the layer.

#include "contracts/certificate_module.h"

namespace sealalpha {

/// For the key of that name, or the newest key of the carrier when none is named. 172, told as a wrong password,
/// when the password opens no such key.
[[nodiscard]] int makeRequest(const contracts::NameFields& subject, std::string_view requestFile,
                              std::string_view carrierPath, const WinText& password, std::string_view keyName = {});

/// For the new key, vouched for by the key of the current certificate.
[[nodiscard]] int makePlannedRequest(const contracts::NameFields& subject, std::string_view requestFile,
                                     std::string_view carrierPath, const WinText& password,
                                     std::string_view currentCertFile, std::string_view newKeyName);

[[nodiscard]] int readRequestSubject(std::string_view requestFile, std::string_view carrierPath,
                                     contracts::NameFields& subject);
[[nodiscard]] contracts::TextResult requestPublicKey(std::string_view requestFile);
[[nodiscard]] contracts::TextResult requestFingerprint(std::string_view requestFile);

}  // namespace sealalpha
