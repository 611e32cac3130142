#pragma once

#include "contracts/crypto_module.h"
#include "kernel/data/binding/binding.h"
#include "platform/certs/tests/support/pki.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

class QWidget;

namespace sealdelta {

/// What the bank makes of a file: its content, and the common names of those whose signatures hold.
struct Opened {
    std::string content;
    std::vector<std::string> signers;  ///< UTF-8
};

/// A user whose settings name sealdelta, with two signatures whose profiles of certutil hold their keys, and the
/// bank at the other end under the same authority. Calls the real plug-in and the real utility: a test NEEDS
/// sealdelta, certutil and docdesk.
class CertificateUser : public test::UserFolder {
public:
    static inline const std::string kDirector = "Директор"_dos;     ///< signs first, with the default profile
    static inline const std::string kAccountant = "Бухгалтер"_dos;  ///< signs second
    static inline const std::string kBankSubject = "/C=RU/CN=Учебный банк"_dos;
    static inline const std::string kAccountantProfile = "Главный \"бухгалтер\" ООО"_dos;

    CertificateUser();

    template <class Signature>
    static Signature& entry(core::Export<Signature> contract)
    {
        auto* function = core::getFunction("sealdelta.dll", contract);
        if (!function)
            throw std::runtime_error(platform::toUtf8(core::getDLLError()));
        return *function;
    }

    /// Over all rows of a queue; its prompt answers with this signature.
    contracts::CryptoTask taskFor(account::QueueBase base, const std::string& signer = {});

    /// Runs _CODE_FUNC over the outgoing queue, picking the signer in the chooser; leaves the queue on its first row.
    void signAs(const std::string& signer);

    /// Runs _DECODE_FUNC over the incoming queue as the director.
    void decode();

    /// Signed by the bank, and by each of the others, then encrypted for the director.
    [[nodiscard]] std::string fromBank(std::string_view document, const std::vector<const test::Party*>& others = {},
                                       bool signedByBank = true) const;

    /// Nothing when the bank cannot decrypt it.
    [[nodiscard]] std::optional<Opened> atBank(std::string_view encrypted) const;

    void receive(const std::string& name, std::string_view bytes) const;

    test::Pki pki;
    const test::Party director = pki.enrol("director", "Директор");
    const test::Party accountant = pki.enrol("accountant", "Бухгалтер");
    const test::Party bank = pki.enrol("bank", "Учебный банк");
    const test::Party stranger = pki.enrol("stranger", "Учебный банк2");
};

/// Picks the name in the chooser that opens next.
void choose(QWidget& chooser, const std::string& name);

}  // namespace sealdelta
