#pragma once

#include "platform/certs/certificate.h"

#include <functional>
#include <optional>

namespace sealalpha {

/// The certificate that a stored path names; nothing after the message "Чтение файла сертификата" with the layer's
/// code, which `code` then holds.
[[nodiscard]] std::optional<platform::certs::Certificate> readCertificateFile(std::string_view certFile, int& code);

/// Opens the layer for the carrier and hands `use` the certificate; its result, or the code after a message.
[[nodiscard]] int useCertificateFile(std::string_view certFile, std::string_view carrierPath,
                                     const std::function<int(const platform::certs::Certificate&)>& use);

}  // namespace sealalpha
