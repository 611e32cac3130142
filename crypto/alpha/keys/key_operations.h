#pragma once

// The key operations that the registration programs and the settings dialog call by name. Each opens the layer for
// itself and tells the user of its failures; passwords reach the keys in cp866.

#include "contracts/certificate_module.h"

namespace sealalpha {

/// 0 when a carrier with keys is at the path, else the layer's code; no message.
[[nodiscard]] int checkKeyCarrier(std::string_view carrierPath);

/// The name of the carrier's key that a record's key file names, by the key's name or by its file's; the text as it
/// stands when no key matches, and empty for an empty one.
[[nodiscard]] std::string keyNameOn(std::string_view carrierPath, std::string_view keyFile);

/// A new key of the installation's algorithm on the carrier, made first when asked. Carrier files already there go
/// only on the user's word; Cancel gives 180 and leaves them.
[[nodiscard]] contracts::TextResult makeKey(bool createCarrier, std::string_view carrierPath, const WinText& password);

/// Every key of the carrier, or none, gets the new password. An old password is tried as the keys take it, then as it
/// was typed, for keys made by programs that did not convert it.
[[nodiscard]] int changeKeyPassword(std::string_view carrierPath, const WinText& newPassword,
                                    const WinText& oldPassword);

/// 0, 1032 when the password opens no key of the carrier (told once), or the layer's code.
[[nodiscard]] int checkKeyPassword(std::string_view carrierPath, const WinText& password);

/// 0 when the certificate belongs to a key of the carrier that the password opens, 10001 when it does not; 213, told,
/// when the carrier is a token that no reader holds.
[[nodiscard]] int checkCertificateKey(std::string_view certFile, std::string_view carrierPath, const WinText& password);

}  // namespace sealalpha
