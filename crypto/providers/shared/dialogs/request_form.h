#pragma once

// TfReqCert: the fields of a certificate request, with the common name fixed to the signature's.

#include "contracts/certificate_module.h"

#include <QString>
#include <optional>
#include <vector>

namespace providers {

struct RequestFormRules {
    QString caption = "Генерация запроса на сертификат";
    bool limitsLengths = true;   ///< to what a certificate can hold
    bool requiresFields = true;  ///< state or province, locality, unit, title and e-mail
};

/// Modal; nothing when cancelled. The organisation may be chosen from the list or typed.
[[nodiscard]] std::optional<contracts::NameFields> askRequestFields(const contracts::NameFields& start,
                                                                    const std::vector<WinText>& organizations,
                                                                    const RequestFormRules& rules = {});

/// The same form, read-only, for a request that is made already.
void showRequestFields(const contracts::NameFields& fields);

}  // namespace providers
