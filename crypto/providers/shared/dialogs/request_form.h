#pragma once

// TfReqCert: the fields of a certificate request, with the common name fixed to the signature's.

#include "contracts/certificate_module.h"

#include <QString>
#include <optional>
#include <vector>

namespace providers {

/// Modal; nothing when cancelled. State or province, locality, unit, title and e-mail must be filled in; the
/// organisation may be chosen from the list or typed.
[[nodiscard]] std::optional<contracts::NameFields> askRequestFields(const contracts::NameFields& start,
                                                                    const std::vector<WinText>& organizations);

/// The same form over a request that was made, modal: every field read-only, and only "Выход".
void showRequestFields(const contracts::NameFields& fields, const QString& caption);

}  // namespace providers
