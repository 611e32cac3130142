#pragma once

#include "contracts/crypto_module.h"
#include "crypto/alpha/tests/module_test.h"
#include "crypto/providers/shared/tests/support/certificate_module_user.h"
#include "platform/certs/cms.h"

namespace sealalpha {

/// A user whose two signatures have carriers and certificates of the authority, and a bank with its own, recorded in
/// the settings as the module keeps them.
class CertificateUser : public ModuleTest {
protected:
    static inline const std::string kDirector = "Директор"_dos;     ///< signs first
    static inline const std::string kAccountant = "Бухгалтер"_dos;  ///< signs second

    CertificateUser();

    /// Over all rows of a queue, with the prompt answering so.
    contracts::CryptoTask taskFor(account::QueueBase base, const std::string& signer, const std::string& password);
    void signAs(const std::string& signer, bool verbose = true);
    void signAs(const std::string& signer, const std::string& password, bool verbose = true);
    void decodeAs(const std::string& signer, bool silent);

    /// What the bank reads of a file for it: the content, and whether every signature holds.
    [[nodiscard]] test::BankReading bankReads(const std::string& file) const;

    /// An answer for the director: signed by each party in turn, then encrypted.
    [[nodiscard]] std::string answer(std::string_view content, const std::vector<const test::Party*>& signers) const;

    /// Queues it as received, and gives its name.
    std::string receiveAnswer(std::string_view bytes) const;

    test::Party director;
    test::Party accountant;
    test::Party bank;
    std::vector<contracts::KeyRequest> prompts;
};

}  // namespace sealalpha
