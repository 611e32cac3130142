#pragma once

// TfReqCert: the fields of a certificate request, with the common name fixed to the signature's.

#include "contracts/certificate_module.h"

#include <optional>
#include <vector>

namespace providers {

/// Modal; nothing when cancelled. State or province, locality, unit, title and e-mail must be filled in; the
/// organisation may be chosen from the list or typed.
[[nodiscard]] std::optional<contracts::NameFields> askRequestFields(const contracts::NameFields& start,
                                                                    const std::vector<WinText>& organizations);

/// The same form, read-only, for a request that is made already.
void showRequestFields(const contracts::NameFields& fields);

}  // namespace providers
