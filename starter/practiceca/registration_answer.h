#pragma once

// The bank's answers to a registration, as the bank writes them and a client reads them
// (docs/formats/registration-answers.md). Certificates are PEM text; names are cp866.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace starter {

/// The document types of the answers, and of the client's readiness message.
enum class AnswerType : int {
    UserCertificate = 267,
    CipherSwitchData = 269,
    NewOrganisationData = 271,
    CipherSwitchConfirmation = 272,
    CipherSwitchSignal = 273,
    BankCertificateUpdate = 275,
};

struct AnswerCertificate {
    std::string name;   ///< of the signature, cp866
    std::string entry;  ///< the entry that holds it; on reading, the part of `FILE` after the last backslash
    int type = 0;       ///< the signature's role as the letter gives it: 1, 2, 3, or another value
    std::string pem;    ///< empty when the entry is missing
};

/// An answer of type 267, 269, 271 or 275. An empty text stands for an entry that is not there.
struct RegistrationAnswer {
    std::string helpPage;                         ///< "help.html", cp1251
    std::vector<AnswerCertificate> certificates;  ///< listed in "letter.msg", section "SIGN"
    std::string bankCertificate;                  ///< "bank.pem"
    /// "cacert.pem", then "cacert0.pem", "cacert1.pem" ... up to the first number missing.
    std::vector<std::string> authorities;
    std::string settings;  ///< "zbr.ini", a task file

    /// Whether the answer lists its certificates in "letter.msg": all but the bank's new certificate do.
    bool withLetter = true;
};

/// The entries under their names, uuencoded one after the other. Nothing when an entry cannot be encoded, or a
/// certificate's entry name is empty, has a folder or a control character, or would collide with another entry.
/// A line break in a name becomes a blank, so that no name adds records to the list.
[[nodiscard]] std::optional<std::string> writeRegistrationAnswer(const RegistrationAnswer& answer);

/// Reads what a client takes from an answer: entries are found by name from the start, so they may stand in any order.
/// Nothing when it holds no entry at all.
[[nodiscard]] std::optional<RegistrationAnswer> readRegistrationAnswer(std::string_view bytes);

/// The first record of "SetPlat" in the settings of a new organisation.
struct OrganisationSettings {
    std::string name;  ///< NAME_PLAT, cp866
    std::string inn;   ///< INN
};

/// A settings file that names the organisation; more sections may follow in `extra` (task-file text).
[[nodiscard]] std::string organisationSettingsFile(const OrganisationSettings& organisation,
                                                   std::string_view extra = {});
[[nodiscard]] std::optional<OrganisationSettings> readOrganisationSettings(std::string_view settingsFile);

/// The answer of type 273: not uuencoded, a task file whose section "Host" holds the new server.
struct SwitchSignal {
    std::string host;
    int port = 0;
    std::string name;  ///< cp866
};

[[nodiscard]] std::string writeSwitchSignal(const SwitchSignal& signal);

/// Nothing without a section "Host" whose first record holds something.
[[nodiscard]] std::optional<SwitchSignal> readSwitchSignal(std::string_view bytes);

}  // namespace starter
