#pragma once

// The button "Установить сертификат": the certificate of one of the user's own signatures, with the authorities and,
// in a cipher switch, the bank's certificate; or, in its own answer, a new certificate of the bank. Everything is
// checked before anything is copied, and the key record is written only after every certificate is in place.

namespace enrolreply {

class CertificateAnswer;

/// Of the current certificate. True when its key record was written.
bool installUserCertificate(CertificateAnswer& answer);

/// For the signature that the user picks. True when both certificates were installed.
bool installBankCertificate(CertificateAnswer& answer);

}  // namespace enrolreply
