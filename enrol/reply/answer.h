#pragma once

// The bank's answers to a registration: their document types, the windows they open in, and the entries they carry
// (docs/formats/registration-answers.md).

#include <string>
#include <string_view>

namespace enrolreply {

enum class AnswerType : int {
    UserCertificate = 267,
    CipherSwitchData = 269,
    NewOrganisationData = 271,
    CipherSwitchConfirmation = 272,  ///< our own readiness message
    CipherSwitchSignal = 273,
    BankCertificateUpdate = 275,
};

/// What the certificate window does with an answer.
enum class WindowMode : int {
    UserCertificate = 0,
    CipherSwitch = 1,     ///< also installs the bank's certificate, then tells the bank that we are ready
    NewOrganisation = 2,  ///< also carries the organisation's settings
    BankCertificate = 3,  ///< only a new certificate of the bank
};

inline constexpr std::string_view kHelpEntry = "help.html";
inline constexpr std::string_view kLetterEntry = "letter.msg";
inline constexpr std::string_view kBankEntry = "bank.pem";
inline constexpr std::string_view kAuthorityEntry = "cacert.pem";
inline constexpr std::string_view kSettingsEntry = "zbr.ini";

/// "cacert0.pem", "cacert1.pem", ...
[[nodiscard]] std::string numberedAuthorityEntry(int number);

/// The role bits of a key record (StatRSA) for the TYPE of a listed certificate: 1 the first signature, 2 the second,
/// 3 the operator's; anything else none.
[[nodiscard]] int roleOf(int listedType);

}  // namespace enrolreply
