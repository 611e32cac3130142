/*
 * Reads a certificate from a stored path, on its own or with the key library open for a carrier
 * while a caller's function works on the result. A failed read or library start shows a message
 * here and comes back as a code.
 */
#include "crypto/alpha/certificates/certificate_file.h"

#include "crypto/alpha/keys/key_library.h"

namespace sealalpha {

std::optional<platform::certs::Certificate> readCertificateFile(std::string_view certFile, int& code)
{
    auto certificate = platform::certs::Certificate::readFile(resolved(certFile));
    code = platform::certs::number(certificate.code());
    if (certificate)
        return std::move(certificate).value();
    libraryError(code, "Чтение файла сертификата"_win);
    return std::nullopt;
}

int useCertificateFile(std::string_view certFile, std::string_view carrierPath,
                       const std::function<int(const platform::certs::Certificate&)>& use)
{
    // Lives until the function returns, so the library is still open while `use` runs.
    const KeyLibrary library(carrierPath);
    if (!library) {
        libraryInitError(library.code());
        return library.code();
    }
    int code = 0;
    const auto certificate = readCertificateFile(certFile, code);
    return certificate ? use(*certificate) : code;
}

}  // namespace sealalpha
