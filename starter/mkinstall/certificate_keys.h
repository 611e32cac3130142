#pragma once

#include <string>
#include <string_view>

namespace starter {

/// The practice authority, the bank's carrier and certificate, and a carrier and certificate for each signature
/// that the settings name, for the certificate modules.
enum class CertificateModule { Beta, Delta };

/// Turns the installation over to a certificate module. sealbeta keeps each key in an older carrier with its
/// certificates beside it; sealdelta leaves the keys to certutil, whose profiles DATA\certutil.ini holds.
void installCertificateKeys(const std::string& root, std::string_view passPhrase, CertificateModule module);

}  // namespace starter
