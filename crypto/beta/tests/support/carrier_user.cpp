#include "crypto/beta/tests/support/carrier_user.h"

#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/certs.h"
#include "tests/support/signing/signing_user.h"
#include "view/host.h"

namespace sealbeta {

namespace certs = platform::certs;

test::Party CarrierUser::carrier(std::string_view name, std::string_view commonName, const certs::Issue& issue)
{
    test::Party party{pki.folder().path(std::string(name) + "/"), kPassword, {}};
    EXPECT_EQ(certs::createCarrier(party.carrier, false), certs::Code::Ok);
    EXPECT_TRUE(certs::generateKey(party.carrier, {pki.algorithm(), kPassword, {}, "DB\\CRYPT\\ckd.key"}));
    party.certificateFile = pki.reissue(party, commonName, "cert/cert0000.pem", issue);
    pki.folder().write(std::string(name) + "/cert/bank.pem", bank.certificate().pem());
    pki.folder().write(std::string(name) + "/ca/cacert.pem", pki.authority().certificate().pem());
    return party;
}

CarrierUser::CarrierUser()
{
    setSetting("Interface", "CODE_DLL", "sealbeta.dll");
    core::SimpleSection& signatures = account::getZBR_INIT()->add("KeyMP");
    for (const auto& [name, party, role] : {std::tuple{kDirector, &director, "8"}, {kAccountant, &accountant, "4"}}) {
        // The dialog keeps its paths in cp1251.
        const std::string folder = DOS2WIN(party->carrier).bytes();
        signatures.add({{"IdentRSA", name},
                        {"StatRSA", role},
                        {"KeyPath", folder},
                        {"CertPath", folder + "cert/"},
                        {"CertFile", "cert0000.pem"},
                        {"BankCert", folder + "cert/bank.pem"},
                        {"CAFile", folder + "ca/cacert.pem"}});
    }
    wxf::setMainModule("frontdesk.dll");
}

contracts::CryptoTask CarrierUser::taskFor(account::QueueBase base, const std::string& signer,
                                           const std::string& password)
{
    return test::promptingTask(base, {signer, password}, prompts);
}

void CarrierUser::signAs(const std::string& signer, const std::string& password, bool verbose)
{
    contracts::CryptoTask task = taskFor(account::QueueBase::Outgoing, signer, password);
    entry(verbose ? contracts::kCodeFunc : contracts::kCodeFuncNv)(task);
    queue().getFirst();
}

void CarrierUser::decode()
{
    contracts::CryptoTask task = taskFor(account::QueueBase::Incoming, kDirector);
    entry(contracts::kDecodeFunc)(task);
}

std::string CarrierUser::fromBank(std::string_view document, const std::vector<const test::Party*>& signers) const
{
    return test::signedAndSealed(document, signers, director);
}

std::optional<Opened> CarrierUser::atBank(std::string_view encrypted) const
{
    const auto plain = certs::decrypt(encrypted, bank.keys());
    if (!plain)
        return std::nullopt;
    // The messages carry no certificates: the bank knows its customers'.
    certs::Trust trust;
    EXPECT_EQ(trust.addAuthorities(bank.carrier + "ca"), certs::Code::Ok);
    trust.addKnownCertificate(director.certificate());
    trust.addKnownCertificate(accountant.certificate());
    const certs::Verification verification = certs::verify(*plain, trust);
    Opened opened{verification.content, {}};
    for (const certs::SignerCheck& signer : verification.signers) {
        if (signer.state == certs::SignerState::Valid)
            opened.signers.push_back(platform::toUtf8(signer.certificate->subjectLine()));
    }
    return opened;
}

void CarrierUser::receive(const std::string& name, std::string_view bytes) const
{
    const std::string path = folder.write(kReceive + name, bytes);
    ASSERT_TRUE(account::appendTask(path, kPaymentAnswerType, "Выписка"_dos, account::QueueBase::Incoming));
}

}  // namespace sealbeta
