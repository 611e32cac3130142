#pragma once

// The three stores of certificates: the user's own beside each signature, the authorities' in the "ca" folder of a
// signature's carrier, and the bank's. A certificate is the same as another when its bytes are.

#include "contracts/certificate_module.h"

#include <optional>

namespace sealalpha {

inline constexpr std::string_view kBankSettings = contracts::kCertificateBankSection;
inline constexpr std::string_view kKeySection = contracts::kCertificateKeySection;
inline constexpr std::string_view kDefaultBankFolder = "mespro\\bank\\";

/// What the user is told when a certificate cannot be stored; the store or the file follows each text.
struct StoreTexts {
    WinText cannotCreate = "Ошибка создания директории для сертификатов\n"_win;
    WinText cannotCopy = "Ошибка копирования файла сертификата "_win;
    WinText cannotCopyToToken = "Ошибка копирования файла сертификата на eToken "_win;  ///< then the code in brackets
};

/// Puts the certificate into the folder or onto the token: its stored path comes back, of a copy already there or of
/// a new one.
[[nodiscard]] contracts::TextResult copyCertificate(std::string_view store, std::string_view file,
                                                    const StoreTexts& texts = {});

/// Stores the bank's certificate, records it as the bank's, and saves the settings at once. When they could not be
/// saved the user is told, and they are as they were; the stored copy stays.
[[nodiscard]] contracts::TextResult copyBankCertificate(std::string_view file);

/// Where the settings say the bank's certificate lies: DirBankCert and BankCert.
struct BankFile {
    std::string folder;
    std::string name;
};

/// Makes a certificate file, wherever it lies, the bank's in the settings, and saves them at once. Nothing, after a
/// message, when they could not be saved; they are then as they were.
[[nodiscard]] std::optional<BankFile> recordBankCertificate(std::string_view file);

/// Into the authorities that the named signature's carrier trusts.
[[nodiscard]] int copyAuthorityCertificate(std::string_view file, const WinText& signName);

/// 0 when the authority's certificate signed the certificate and it is within its dates.
[[nodiscard]] int verifyCertificateFile(std::string_view certFile, std::string_view authorityFile);

[[nodiscard]] int readCertificateSubject(std::string_view certFile, std::string_view carrierPath,
                                         contracts::NameFields& subject);

}  // namespace sealalpha
