#include "crypto/alpha/tests/support/module_user.h"

#include "account/user.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"

#include <zlib.h>

namespace sealalpha {

using namespace platform::certs;

SignatureUser::SignatureUser()
{
    core::SimpleSection& signatures = account::getZBR_INIT()->add("KeyMP");
    for (const auto& [name, role, party] : {std::tuple{kDirector, "8", &director}, {kAccountant, "4", &accountant}})
        signatures.add({{"IdentRSA", name},
                        {"StatRSA", role},
                        {"KeyPath", party->carrier},
                        {"CertPath", party->carrier},
                        {"CertFile", "cert.pem"}});
    folder.write("mespro/bank/bank.pem", *platform::readFile(bank.certificateFile));
    setSetting("SetMP", "DirBankCert", "mespro\\bank\\");
    setSetting("SetMP", "BankCert", "bank.pem");
}

void SignatureUser::signAs(const std::string& signer, bool verbose)
{
    signAs(signer, signer == kDirector ? director.password : accountant.password, verbose);
}

void SignatureUser::signAs(const std::string& signer, const std::string& password, bool verbose)
{
    contracts::CryptoTask task = taskFor(account::QueueBase::Outgoing, signer, password);
    entry(contracts::kCodeFuncN)(task, verbose);
    queue().getFirst();
}

void SignatureUser::decodeAs(const std::string& signer, bool silent)
{
    contracts::CryptoTask task = taskFor(account::QueueBase::Incoming, signer, director.password);
    if (silent) {
        contracts::CryptoKeyPass pass{DOS2WIN(signer), director.password};
        entry(contracts::kDecodeFuncExt)(task, pass);
    } else {
        entry(contracts::kDecodeFunc)(task);
    }
    queue(account::QueueBase::Incoming).getFirst();
}

test::BankReading SignatureUser::bankReads(const std::string& file) const
{
    const auto sealed = platform::readFile(file);
    if (!sealed)
        throw std::runtime_error("no file for the bank");
    std::string plain = decrypt(*sealed, bank.keys()).value();
    if (plain.starts_with("ILZPK")) {
        // zlib packs a repetitive document far beyond any fixed ratio: grow the room until it fits.
        for (std::string inflated(plain.size() * 16, '\0');; inflated.resize(inflated.size() * 4)) {
            uLongf size = inflated.size();
            const int result = uncompress(reinterpret_cast<Bytef*>(inflated.data()), &size,
                                          reinterpret_cast<const Bytef*>(plain.data() + 5), plain.size() - 5);
            if (result == Z_OK) {
                plain = inflated.substr(0, size);
                break;
            }
            if (result != Z_BUF_ERROR || inflated.size() > (std::size_t{1} << 30))
                throw std::runtime_error("a damaged stream");
        }
    }
    return test::checkAtBank(plain, bank, {&director, &accountant});
}

std::string SignatureUser::answer(std::string_view content, const std::vector<const test::Party*>& signers) const
{
    return test::signedAndSealed(content, signers, director);
}

std::string SignatureUser::receiveAnswer(std::string_view bytes) const
{
    static int received = 0;
    const std::string name = "answer" + std::to_string(++received) + ".dat";
    test::receive(*this, name, bytes);
    return name;
}

}  // namespace sealalpha
