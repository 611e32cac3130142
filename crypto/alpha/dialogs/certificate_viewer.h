#pragma once

#include <string_view>

namespace sealalpha {

/// TfViewCert, modal over the current window; false, after a message, when the file holds no certificate.
bool showCertificate(std::string_view certFile);

}  // namespace sealalpha
