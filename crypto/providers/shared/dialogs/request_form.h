#pragma once

// TfReqCert: the subject of a certificate request, which the user completes.

#include "platform/os/encoding.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace providers {

/// The eight fields of a request's subject, in their fixed order.
struct RequestFields {
    QString country = "RU";
    QString stateOrProvince;
    QString locality;
    QString organization;
    QString organizationalUnit;
    QString title;
    QString commonName;
    QString email;
};

struct RequestFormRules {
    QString caption = "Генерация запроса на сертификат";
    bool limitsLengths = true;   ///< the lengths that a certificate can hold
    bool requiresFields = true;  ///< every field the user types, but the organization

    /// A request that is only shown: its fields, which nobody edits, and "Выход" alone.
    std::optional<RequestFields> shown;
};

/// Modal over the current window, with the common name fixed and the organizations to choose from, the first
/// chosen. Nothing when cancelled.
[[nodiscard]] std::optional<RequestFields> runRequestForm(const QString& commonName, const QStringList& organizations,
                                                          const RequestFormRules& rules = {});

}  // namespace providers
