#pragma once

#include "crypto/providers/shared/tests/support/certificate_module_user.h"

class QWidget;

namespace sealdelta {

/// A user whose settings name sealdelta, with two signatures whose profiles of certutil hold their keys, and the
/// bank at the other end under the same authority. Calls the real utility too: a test NEEDS certutil.
class CertificateUser : public test::CertificateModuleUser {
public:
    static inline const std::string kDirector = "Директор"_dos;     ///< signs first, with the default profile
    static inline const std::string kAccountant = "Бухгалтер"_dos;  ///< signs second
    static inline const std::string kBankSubject = "/C=RU/CN=Учебный банк"_dos;
    static inline const std::string kAccountantProfile = "Главный \"бухгалтер\" ООО"_dos;

    CertificateUser();

    /// Runs _CODE_FUNC over the outgoing queue, picking the signer in the chooser; leaves the queue on its first row.
    void signAs(const std::string& signer);

    /// Runs _DECODE_FUNC over the incoming queue as the director.
    void decode();

    /// Signed by the bank, and by each of the others, then encrypted for the director.
    [[nodiscard]] std::string fromBank(std::string_view document, const std::vector<const test::Party*>& others = {},
                                       bool signedByBank = true) const;

    const test::Party director = pki.enrol("director", "Директор");
    const test::Party accountant = pki.enrol("accountant", "Бухгалтер");
    const test::Party stranger = pki.enrol("stranger", "Учебный банк2");
};

/// Picks the name in the chooser that opens next.
void choose(QWidget& chooser, const std::string& name);

}  // namespace sealdelta
