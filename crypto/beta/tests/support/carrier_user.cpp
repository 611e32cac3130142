/*
 * Builds a customer with two signatures for the module tests: key carriers on disk, the settings
 * that point at them, and calls of the module's entries over its queues. The carriers are made by
 * member initialisers, so they exist before the constructor body writes their paths into section
 * KeyMP. signAs and decode then give a signer's name and password to a fresh task and pass it to
 * an entry.
 */
#include "crypto/beta/tests/support/carrier_user.h"

#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/certs/certs.h"
#include "view/host.h"

namespace sealbeta {

namespace certs = platform::certs;

// The order matters: the key is generated on a carrier that already exists, and the certificate is
// issued for that party afterwards. A failed EXPECT marks the test as failed but lets the setup go
// on.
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

CarrierUser::CarrierUser() : CertificateModuleUser("sealbeta.dll")
{
    wxf::setMainModule("frontdesk.dll");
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
}

void CarrierUser::signAs(const std::string& signer, const std::string& password, bool verbose)
{
    contracts::CryptoTask task = taskFor(account::QueueBase::Outgoing, signer, password);
    entry(verbose ? contracts::kCodeFunc : contracts::kCodeFuncNv)(task);
    queue().getFirst();
}

void CarrierUser::decode()
{
    // fromBank encrypts for the director, so decoding runs under that name.
    contracts::CryptoTask task = taskFor(account::QueueBase::Incoming, kDirector, kPassword);
    entry(contracts::kDecodeFunc)(task);
}

}  // namespace sealbeta
