/*
 * Plays both sides of an exchange for the tests of the certificate modules: a user whose settings
 * name the module under test, and a bank that seals answers for that user and reads what the user
 * sends. Outgoing bytes pass through atBank(), which decrypts them with the bank's keys and hands
 * the signed data to checkAtBank() for the signatures. Incoming files go through receive(), which
 * puts them in the folder and in the queue.
 */
#include "crypto/providers/shared/tests/support/certificate_module_user.h"

#include "account/user.h"
#include "platform/certs/certs.h"
#include "platform/os/format_text.h"
#include "tests/support/signing/signing_user.h"

namespace test {

namespace certs = platform::certs;

// Signers in any other state are left out, so a test that must notice an additional bad signature
// has to look at signers too. The order of the signatures is kept.
std::vector<std::string> BankReading::validSigners() const
{
    std::vector<std::string> subjects;
    for (const certs::SignerCheck& signer : signers) {
        if (signer.state == certs::SignerState::Valid)
            subjects.push_back(platform::toUtf8(signer.certificate->subjectLine()));
    }
    return subjects;
}

BankReading checkAtBank(std::string_view signedData, const Party& bank, const std::vector<const Party*>& customers)
{
    // Trust starts from the authorities on the bank's own carrier; the customers' certificates are
    // added as known ones. A failure to load the authorities is reported, but the check still
    // runs.
    certs::Trust trust;
    EXPECT_EQ(trust.addAuthorities(bank.carrier + "ca"), certs::Code::Ok);
    for (const Party* customer : customers)
        trust.addKnownCertificate(customer->certificate());
    certs::Verification verification = certs::verify(signedData, trust);
    return {std::move(verification.content), std::move(verification.signers)};
}

void receive(const UserFolder& user, const std::string& name, std::string_view bytes)
{
    // The file is written first because the queue entry is made from its path.
    const std::string path = user.folder.write(UserFolder::kReceive + name, bytes);
    ASSERT_TRUE(account::appendTask(path, UserFolder::kPaymentAnswerType, "Выписка"_dos, account::QueueBase::Incoming));
}

CertificateModuleUser::CertificateModuleUser(std::string_view module) : module_(module)
{
    setSetting("Interface", "CODE_DLL", module_);
}

void CertificateModuleUser::setStatus(account::QueueStatus status)
{
    // Acts on the current row of the queue, and the new status is stored only by the
    // updateRecord() that follows.
    row().setStatus(status);
    ASSERT_TRUE(queue().updateRecord());
}

std::string CertificateModuleUser::state() const
{
    // Joins the row's fields and the sent file's bytes into one string, so that comparing two
    // states shows whether a run changed either of them.
    return formatText("%d|%s|%d|%d|%s|", static_cast<int>(row().status()), row().dest(), row().sendNumber(),
                      row().destLength(), row().guid()) +
           sentFile();
}

contracts::CryptoTask CertificateModuleUser::taskFor(account::QueueBase base, const std::string& signer,
                                                     const std::string& password)
{
    return promptingTask(base, {signer, password}, prompts);
}

std::string CertificateModuleUser::fromBank(std::string_view document, const std::vector<const Party*>& signers,
                                            const Party& recipient)
{
    return signedAndSealed(document, signers, recipient);
}

std::optional<BankReading> CertificateModuleUser::atBank(std::string_view encrypted,
                                                         const std::vector<const Party*>& customers) const
{
    const auto plain = certs::decrypt(encrypted, bank.keys());
    // Empty only when the bank cannot decrypt. Bad signatures still give a reading, and show in
    // the states of its signers.
    if (!plain)
        return std::nullopt;
    return checkAtBank(*plain, bank, customers);
}

}  // namespace test
