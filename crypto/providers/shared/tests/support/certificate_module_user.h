#pragma once

#include "account/queue_row.h"
#include "contracts/crypto_module.h"
#include "kernel/data/binding/binding.h"
#include "platform/certs/tests/support/pki.h"
#include "tests/support/user/user_folder.h"

#include <gmock/gmock.h>

namespace test {

/// What the bank makes of a message for it: its content, and the check of each signature.
struct BankReading {
    std::string content;
    std::vector<platform::certs::SignerCheck> signers;

    /// The subjects of those whose signatures hold, UTF-8.
    [[nodiscard]] std::vector<std::string> validSigners() const;
};

/// The bank checks signed data under its authorities. Messages carry no certificates: the bank knows its customers'.
[[nodiscard]] BankReading checkAtBank(std::string_view signedData, const Party& bank,
                                      const std::vector<const Party*>& customers);

/// Adds a file from the bank to the user's incoming queue.
void receive(const UserFolder& user, const std::string& name, std::string_view bytes);

/// A user whose settings name a crypto module over certificates, with an authority and a bank under it. Calls the
/// real plug-in, bound by name: a test NEEDS the module and docdesk.
class CertificateModuleUser : public UserFolder {
public:
    explicit CertificateModuleUser(std::string_view module);

    template <class Signature>
    Signature& entry(core::Export<Signature> contract) const
    {
        auto* function = core::getFunction(module_, contract);
        if (!function)
            throw std::runtime_error(platform::toUtf8(core::getDLLError()));
        return *function;
    }

    /// Over all rows of a queue; its prompt answers with this signature and password, and notes what it was asked.
    contracts::CryptoTask taskFor(account::QueueBase base, const std::string& signer = {},
                                  const std::string& password = {});

    /// A payment order in the outgoing queue, which stands on its row. Gives the file's name.
    std::string queueOrder() const { return queueDocument(kPaymentType, "[PAYMENT]\nSUM = 100\n"); }

    [[nodiscard]] static account::QueueRow row() { return queue().row(); }
    static void setStatus(account::QueueStatus status);

    /// The file that the outgoing row names.
    [[nodiscard]] std::string sentFile() const { return folder.read(kSend + row().dest()); }

    /// The fields that a coding run writes, and the file that the row names.
    [[nodiscard]] std::string state() const;

    /// The message as the bank sends it: signed by each party in turn, then encrypted for the recipient.
    [[nodiscard]] static std::string fromBank(std::string_view document, const std::vector<const Party*>& signers,
                                              const Party& recipient);

    /// Decrypted with the bank's keys and checked; nothing when the bank cannot decrypt it.
    [[nodiscard]] std::optional<BankReading> atBank(std::string_view encrypted,
                                                    const std::vector<const Party*>& customers = {}) const;

    void receive(const std::string& name, std::string_view bytes) const { test::receive(*this, name, bytes); }

    Pki pki;
    const Party bank = pki.enrol("bank", "Учебный банк");
    std::vector<contracts::KeyRequest> prompts;

private:
    std::string module_;
};

}  // namespace test
