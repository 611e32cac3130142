#pragma once

#include <string>

namespace starter {

/// Turns the installation over to the certificate module: a practice authority, a carrier with a key and a
/// certificate for each signature that the settings name, and the bank's carrier and certificate, which the
/// customer's settings record as the bank's and the bank knows its customer's certificates by.
void installCertificateKeys(const std::string& root, std::string_view passPhrase);

/// Readies a customer of the RSA module to switch to sealalpha by registering with the bank: the customer's settings
/// list sealalpha among the crypto modules and hold its settings, with no key record and no certificate yet; the bank
/// has its authority, carrier and certificate, and plans to take the customer under the certificates it issues.
void prepareCipherSwitch(const std::string& root);

}  // namespace starter
