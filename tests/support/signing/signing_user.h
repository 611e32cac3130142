#pragma once

#include "contracts/crypto_module.h"
#include "tests/support/keys/test_keys.h"
#include "tests/support/user/user_folder.h"

namespace test {

/// Over all rows of a queue of the user. Its prompt notes what it was asked, and gives this answer.
contracts::CryptoTask promptingTask(account::QueueBase base, contracts::KeyAnswer answer,
                                    std::vector<contracts::KeyRequest>& prompts);

/// A user whose RSA module is set up, with two signatures, and the bank at the other end.
/// To run the module, a test NEEDS sealomega and docdesk.
class SigningUser : public UserFolder {
public:
    static inline const std::string kDirector = "Директор"_dos;     ///< signs first
    static inline const std::string kAccountant = "Бухгалтер"_dos;  ///< signs second
    static inline const std::string kBank = "Учебный банк"_dos;
    static inline const std::string kPassword = "сезам"_dos;

    SigningUser();

    /// Over all rows of a queue. Its prompt notes what it was asked, and gives this answer.
    contracts::CryptoTask taskFor(account::QueueBase base, contracts::KeyAnswer answer);

    /// Runs the module over the outgoing queue, which is left on its first row.
    void signAs(const std::string& signer, const std::string& password = kPassword);

    /// The document as the bank sends it.
    std::string fromBank(std::string_view document);

    /// Adds a file to the incoming queue.
    void receive(const std::string& name, std::string_view bytes, int type = kPaymentAnswerType) const;

    KeyHolder client{{kDirector, kAccountant, kBank}, {kDirector, kAccountant}, kPassword};
    KeyHolder bank{{kDirector, kAccountant, kBank}, {kBank}, "vault"};
    std::vector<contracts::KeyRequest> prompts;
};

}  // namespace test
