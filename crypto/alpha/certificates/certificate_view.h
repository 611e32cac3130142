#pragma once

// What the certificate viewer and the registration programs show of a certificate, in cp1251.

#include "contracts/certificate_module.h"
#include "platform/certs/certificate.h"

#include <vector>

namespace sealalpha {

struct CertificateView {
    std::vector<WinText> subject;  ///< "CN=Иванов", one line for each field present
    std::vector<WinText> issuer;
    std::vector<WinText> text;  ///< the lines that a line feed ends
    WinText validFrom;          ///< with " GMT"
    WinText validTo;
    struct Parameter {
        WinText description;
        WinText value;
    };
    std::vector<Parameter> parameters;
};

[[nodiscard]] CertificateView viewOf(const platform::certs::CertificateRecord& record);

/// The main fields for another program's table, each only when present.
[[nodiscard]] std::vector<contracts::CertificateField> fieldsOf(const platform::certs::CertificateRecord& record);

}  // namespace sealalpha
