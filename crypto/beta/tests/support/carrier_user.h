#pragma once

#include "crypto/providers/shared/tests/support/certificate_module_user.h"

namespace sealbeta {

/// A user whose settings name sealbeta, with two signatures on carriers that keep their one key in DB\CRYPT, each
/// folder with its certificate, the bank's and the authority's.
class CarrierUser : public test::CertificateModuleUser {
public:
    static inline const std::string kDirector = "Директор"_dos;
    static inline const std::string kAccountant = "Бухгалтер"_dos;
    static inline const std::string kPassword = "сезам откройся"_dos;

    CarrierUser();

    /// Runs the module over the outgoing queue, which is left on its first row.
    void signAs(const std::string& signer, const std::string& password = kPassword, bool verbose = true);

    void decode();

    /// Signed by each party, then encrypted for the director.
    [[nodiscard]] std::string fromBank(std::string_view document, const std::vector<const test::Party*>& signers) const
    {
        return CertificateModuleUser::fromBank(document, signers, director);
    }

    [[nodiscard]] std::optional<test::BankReading> atBank(std::string_view encrypted) const
    {
        return CertificateModuleUser::atBank(encrypted, {&director, &accountant});
    }

    /// A carrier of the older kind in the authority's folder, with a certificate in cert\cert0000.pem.
    test::Party carrier(std::string_view name, std::string_view commonName, const platform::certs::Issue& issue = {});

    const test::Party director = carrier("director", "Директор");
    const test::Party accountant = carrier("accountant", "Бухгалтер");
};

}  // namespace sealbeta
