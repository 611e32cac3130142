#pragma once

#include "contracts/certificate_module.h"
#include "crypto/providers/shared/tests/support/certificate_module_user.h"

namespace sealalpha {

/// A user of a fresh installation whose settings name sealalpha. The authority of `pki` issues the certificates.
class ModuleUser : public test::CertificateModuleUser {
public:
    ModuleUser() : CertificateModuleUser(contracts::kCertificateModule) {}

    /// A stored carrier path of the installation.
    [[nodiscard]] std::string carrier(std::string_view name) const { return folder.path(name) + "/"; }

    /// A certificate from the authority for the newest key of the carrier, as a file.
    std::string issueFor(const std::string& carrierPath, const WinText& password, std::string_view commonName,
                         const platform::certs::Issue& issue = {});
};

/// A user whose two signatures have carriers and certificates of the authority, and the bank's certificate, recorded
/// in the settings as the module keeps them.
class SignatureUser : public ModuleUser {
public:
    static inline const std::string kDirector = "Директор"_dos;     ///< signs first
    static inline const std::string kAccountant = "Бухгалтер"_dos;  ///< signs second

    SignatureUser();

    /// Runs the coding entry over the outgoing queue, which is left on its first row.
    void signAs(const std::string& signer, bool verbose = true);
    void signAs(const std::string& signer, const std::string& password, bool verbose = true);
    void decodeAs(const std::string& signer, bool silent);

    /// What the bank reads of a file for it: the content, and whether every signature holds.
    [[nodiscard]] test::BankReading bankReads(const std::string& file) const;

    /// An answer for the director: signed by each party in turn, then encrypted.
    [[nodiscard]] std::string answer(std::string_view content, const std::vector<const test::Party*>& signers) const;

    /// Queues it as received, and gives its name.
    std::string receiveAnswer(std::string_view bytes) const;

    const test::Party director = pki.enrol("director", "Иванов Иван Петрович");
    const test::Party accountant = pki.enrol("accountant", "Петрова Анна");
};

}  // namespace sealalpha
