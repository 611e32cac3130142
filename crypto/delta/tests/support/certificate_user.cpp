/*
 * Sets up a user for whom certutil and the settings agree: the bank's certificate in a store, an
 * ini file with a profile for each of two signers, and settings records that refer to those
 * profiles. The other functions run the module's entries on the queue, with a scripted answer for
 * the signature chooser that such a call opens.
 */
#include "crypto/delta/tests/support/certificate_user.h"

#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/ui/text.h"
#include "tests/support/qt/windows.h"
#include "view/host.h"

#include <QComboBox>
#include <QWidget>
#include <cstdlib>

namespace sealdelta {

CertificateUser::CertificateUser() : CertificateModuleUser("sealdelta.dll")
{
    wxf::setMainModule("frontdesk.dll");
    const std::string store = pki.folder().path("store/");
    // Both profiles name this folder as their `Store`, which is how the utility comes by the
    // bank's certificate.
    pki.folder().write("store/bank.pem", bank.certificate().pem());
    std::string profiles;
    for (const auto& [name, party, isDefault] : {std::tuple{std::string("Директор"), &director, true},
                                                 {platform::toUtf8(kAccountantProfile), &accountant, false}}) {
        // The length of the text gathered so far serves as a file name: the first signer gets
        // "0.pass", the second a larger number, so the two files can't collide.
        const std::string passwordFile =
            pki.folder().write(std::to_string(profiles.size()) + ".pass", platform::toUtf8(party->password) + "\n");
        profiles += "[" + name + "]\nDefault = " + (isDefault ? "yes" : "no") + "\nCarrier = " + party->carrier +
                    "\nCertificate = " + party->certificateFile + "\nStore = " + store +
                    "\nPassword file = " + passwordFile + "\n\n";
    }
    // The last argument makes `setenv` replace a value left by an earlier fixture in the same
    // process, which would name another folder's profiles.
    setenv("DESK_CERTUTIL_PROFILES", pki.folder().write("certutil.ini", profiles).c_str(), 1);

    core::SimpleSection& signatures = account::getZBR_INIT()->add("KeyCPR");
    // The director's record keeps a profile that the default one stands in for.
    signatures.add({{"IdentRSA", kDirector}, {"Profile", "забытый"_dos}, {"Default", "1"}, {"StatRSA", "8"}});
    // Tests address the signatures by position: 0 is the director, 1 the accountant. Adding them
    // in another order would break those indexes.
    signatures.add({{"IdentRSA", kAccountant}, {"Profile", kAccountantProfile}, {"Default", "0"}, {"StatRSA", "4"}});
    setSetting("SetCPR", "CertBank", kBankSubject);
}

void choose(QWidget& chooser, const std::string& name)
{
    auto* list = chooser.findChild<QComboBox*>();
    ASSERT_TRUE(list);
    // `findText` gives -1 for a name that isn't offered, and the check below then names it in
    // UTF-8.
    const int index = list->findText(ui::toQString(name));
    ASSERT_GE(index, 0) << platform::toUtf8(name);
    list->setCurrentIndex(index);
    // Enter confirms the chooser through its default button, as a user would.
    test::typeText("\n");
}

void CertificateUser::signAs(const std::string& signer)
{
    test::ModalScript script;
    // Must be queued before the entry runs, because the chooser opens during that call.
    script.then([&](QWidget& chooser) { choose(chooser, signer); });
    contracts::CryptoTask task = taskFor(account::QueueBase::Outgoing, {});
    entry(contracts::kCodeFunc)(task);
    queue().getFirst();
}

void CertificateUser::decode()
{
    test::ModalScript script;
    script.then([&](QWidget& chooser) { choose(chooser, kDirector); });
    contracts::CryptoTask task = taskFor(account::QueueBase::Incoming, {});
    entry(contracts::kDecodeFunc)(task);
}

std::string CertificateUser::fromBank(std::string_view document, const std::vector<const test::Party*>& others,
                                      bool signedByBank) const
{
    // A copy, since the bank has to go in front: with the accountant in `others` the signers are
    // bank, accountant. With no others and `signedByBank` false the list stays empty.
    std::vector<const test::Party*> signers = others;
    if (signedByBank)
        signers.insert(signers.begin(), &bank);
    return CertificateModuleUser::fromBank(document, signers, director);
}

}  // namespace sealdelta
