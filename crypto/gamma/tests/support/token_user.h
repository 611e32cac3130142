#pragma once

#include "contracts/crypto_module.h"
#include "contracts/token_module.h"
#include "kernel/data/binding/binding.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

namespace sealgamma {

/// What the bank makes of a file: its content, and who signed it.
struct Opened {
    std::string content;
    std::vector<std::string> signers;  ///< cp866
    bool packed = false;
};

/// A user whose settings name the token module, with two signatures in one key folder that also holds the bank's
/// public key, and the bank at the other end with its own folder. Calls the real plug-in, bound by name: a test
/// NEEDS sealgamma and docdesk.
class TokenUser : public test::UserFolder {
public:
    static inline const std::string kDirector = "Директор"_dos;
    static inline const std::string kAccountant = "Бухгалтер"_dos;
    static inline const std::string kBank = "Учебный банк"_dos;
    static inline const std::string kPassword = "сезам"_dos;
    static inline const std::string kBankPassword = "хранилище"_dos;

    TokenUser();

    template <class Signature>
    static Signature& entry(core::Export<Signature> contract)
    {
        auto* function = core::getFunction(contracts::kTokenModule, contract);
        if (!function)
            throw std::runtime_error(platform::toUtf8(core::getDLLError()));
        return *function;
    }

    /// Over all rows of a queue. Its prompt notes what it was asked, and gives this answer.
    contracts::CryptoTask taskFor(account::QueueBase base, contracts::KeyAnswer answer);

    /// Runs the module over the outgoing queue, which is left on its first row.
    void signAs(const std::string& signer, const std::string& password = kPassword, bool verbose = true);

    // The bank's side, over bytes.
    [[nodiscard]] std::string bankSign(std::string_view document) const;
    [[nodiscard]] std::string bankEncrypt(std::string_view signedFile) const;
    [[nodiscard]] std::string fromBank(std::string_view document) const { return bankEncrypt(bankSign(document)); }

    /// Nothing when the bank cannot decrypt it.
    [[nodiscard]] std::optional<Opened> atBank(std::string_view encrypted) const;

    void receive(const std::string& name, std::string_view bytes, int type = kPaymentAnswerType) const;

    /// Stored paths, as the settings and the library take them.
    std::string keys;
    std::string bankKeys;
    std::vector<contracts::KeyRequest> prompts;

private:
    [[nodiscard]] std::string work(std::string_view bytes, const std::function<int(const char*)>& step) const;
};

/// A name as the token library takes it.
[[nodiscard]] std::string win(std::string_view dosText);

/// The number of signatures of a signed file.
[[nodiscard]] int signaturesOf(std::string_view signedFile);

}  // namespace sealgamma
