#pragma once

#include "platform/certs/certificate.h"

#include <string_view>

namespace sealbeta {

/// Writes a request for the carrier's key under the subject; 0, or the code that was reported. The password is
/// cp866.
[[nodiscard]] int makeRequest(const platform::certs::NameRecord& subject, std::string_view requestFile,
                              std::string_view keyFolder, std::string_view password);

/// Asks for the subject of the signature's request, writes it into the outgoing folder and queues it for the bank.
/// 0 when queued; 1000 when it was made but could not be queued; otherwise the code of what failed or was cancelled.
int requestCertificate(const WinText& name, std::string_view keyFolder, std::string_view password);

}  // namespace sealbeta
