#pragma once

#include "platform/certs/certificate.h"

#include <optional>

namespace sealalpha {

/// The certificate that a stored path names; nothing after the message "Чтение файла сертификата" with the layer's
/// code, which `code` then holds.
[[nodiscard]] std::optional<platform::certs::Certificate> readCertificateFile(std::string_view certFile, int& code);

}  // namespace sealalpha
