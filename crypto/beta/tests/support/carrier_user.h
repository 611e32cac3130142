#pragma once

#include "contracts/crypto_module.h"
#include "kernel/data/binding/binding.h"
#include "platform/certs/tests/support/pki.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

namespace sealbeta {

/// What the bank makes of a file: its content, and the subjects of those whose signatures hold.
struct Opened {
    std::string content;
    std::vector<std::string> signers;  ///< UTF-8
};

/// A user whose settings name sealbeta, with two signatures on carriers that keep their one key in DB\CRYPT, each
/// folder with its certificate, the bank's and the authority's. Calls the real plug-in: a test NEEDS sealbeta and
/// docdesk.
class CarrierUser : public test::UserFolder {
public:
    static inline const std::string kDirector = "Директор"_dos;
    static inline const std::string kAccountant = "Бухгалтер"_dos;
    static inline const std::string kPassword = "сезам откройся"_dos;

    CarrierUser();

    template <class Signature>
    static Signature& entry(core::Export<Signature> contract)
    {
        auto* function = core::getFunction("sealbeta.dll", contract);
        if (!function)
            throw std::runtime_error(platform::toUtf8(core::getDLLError()));
        return *function;
    }

    /// Over all rows of a queue; its prompt answers with this signature and password.
    contracts::CryptoTask taskFor(account::QueueBase base, const std::string& signer,
                                  const std::string& password = kPassword);

    /// Runs the module over the outgoing queue, which is left on its first row.
    void signAs(const std::string& signer, const std::string& password = kPassword, bool verbose = true);

    void decode();

    /// Signed by each party, then encrypted for the director.
    [[nodiscard]] std::string fromBank(std::string_view document, const std::vector<const test::Party*>& signers) const;

    [[nodiscard]] std::optional<Opened> atBank(std::string_view encrypted) const;

    void receive(const std::string& name, std::string_view bytes) const;

    /// A carrier of the older kind in the authority's folder, with a certificate in cert\cert0000.pem.
    test::Party carrier(std::string_view name, std::string_view commonName, const platform::certs::Issue& issue = {});

    test::Pki pki;
    const test::Party bank = pki.enrol("bank", "Учебный банк");
    const test::Party director = carrier("director", "Директор");
    const test::Party accountant = carrier("accountant", "Бухгалтер");
    std::vector<contracts::KeyRequest> prompts;
};

}  // namespace sealbeta
