#pragma once

// TfImportCert: where the authority's certificate and the client's lie, for a signature that is to use them.

#include "platform/os/encoding.h"

#include <optional>
#include <string>

namespace sealalpha {

struct ImportFiles {
    std::string authority;  ///< stored paths, cp866
    std::string client;
};

/// Modal; nothing when cancelled. Confirmed only for a client certificate that the authority issued, made out to
/// the signature's name.
[[nodiscard]] std::optional<ImportFiles> askImportFiles(const WinText& signatureName);

}  // namespace sealalpha
