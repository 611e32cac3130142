#pragma once

#include <string>

namespace starter {

/// Turns the installation over to the certificate module: a practice authority, a carrier with a key and a
/// certificate for each signature that the settings name, and the bank's carrier and certificate, which the
/// customer's settings record as the bank's and the bank knows its customer's certificates by.
void installCertificateKeys(const std::string& root, std::string_view passPhrase);

/// The same before registration: the bank has its authority, carrier and certificate, and knows no signer; the
/// customer's settings name sealalpha and where the bank's certificate will go, and hold no key record.
void installUnregisteredCertificates(const std::string& root);

}  // namespace starter
