#pragma once

// Printouts of a certificate and of the registration card of its key, through a report form of the installation and
// the document lists' one-file print.

#include "contracts/certificate_module.h"

namespace sealalpha {

inline constexpr std::string_view kCertificateForm = "data\\mespcert.sds";
inline constexpr std::string_view kCardForm = "data\\cardcert.sds";
inline constexpr std::string_view kBankCertificateForm = "data\\bankcert.sds";

/// 0, or the code after a message: 1016 no form, 1017 no print, 1018 no fingerprint, or the layer's.
[[nodiscard]] int printCertificate(std::string_view certFile, std::string_view formFile);

[[nodiscard]] int printCertificateCard(std::string_view certFile, const contracts::CardTexts& card);

/// The same, only written into the data file, which is the caller's to remove.
[[nodiscard]] int writeCertificatePrintout(std::string_view certFile, std::string_view formFile,
                                           const std::string& dataFile);
[[nodiscard]] int writeCardPrintout(std::string_view certFile, const contracts::CardTexts& card,
                                    const std::string& dataFile);

}  // namespace sealalpha
