/*
 * Sets up a client and a bank that exchange files through the real token library, and plays the
 * bank's side. The constructor makes the keys, then gives each side the other's public keys, then
 * points the settings at the client's folder. bankSign and bankEncrypt build a file as the bank
 * sends it, and receive puts one into the incoming queue; atBank opens what the client made. The
 * bank's methods share one work file, so they must run one after another.
 */
#include "crypto/gamma/tests/support/token_user.h"

#include "account/user.h"
#include "crypto/ukt/ukt_owners.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "platform/os/path_resolver.h"
#include "tests/support/signing/signing_user.h"
#include "view/host.h"

namespace sealgamma {
namespace {

// One public key's share of pubkeys.ukt, so record 1 takes bytes 225 to 449.
constexpr std::size_t kRecordSize = 225;

using ukt::Context;

void makeKey(const std::string& folder, std::string_view name, std::string_view password)
{
    char keyId[65]{};
    char publicKey[201]{};
    ASSERT_EQ(I_ZBRMakeKey(folder.c_str(), folder.c_str(), win(name).c_str(), win(password).c_str(), "01.01.2026",
                           "01.01.2027", "1", keyId, publicKey),
              0);
}

}  // namespace

std::string win(std::string_view dosText)
{
    return DOS2WIN(dosText).bytes();
}

// After two bytes come ten for the content's length, then the content and 64 bytes for each
// signature. A file of 240 bytes with length 100 gives (240 - 12 - 100) / 64 = 2.
int signaturesOf(std::string_view signedFile)
{
    const int length = std::atoi(std::string(signedFile.substr(2, 10)).c_str());
    return static_cast<int>((signedFile.size() - 12 - length) / 64);
}

TokenUser::TokenUser()
    : keys(platform::storedPath(folder.path("KEYS/client"))), bankKeys(platform::storedPath(folder.path("KEYS/bank")))
{
    EXPECT_TRUE(platform::createFolders(keys) && platform::createFolders(bankKeys));
    makeKey(bankKeys, kBank, kBankPassword);
    // The director's key is made before the accountant's, since the records are cut out below by
    // this order.
    makeKey(keys, kDirector, kPassword);
    makeKey(keys, kAccountant, kPassword);
    // Read before the bank's key is added to the same folder, so the text holds the client's own
    // records alone.
    const std::string clientRecords = folder.read("KEYS/client/pubkeys.ukt");
    EXPECT_EQ(I_ZBRAddPubKey(keys.c_str(), win(kBank).c_str(), (bankKeys + "\\pubkeys.ukt").c_str()), 0);
    for (const auto& [index, name] : {std::pair{0, kDirector}, {1, kAccountant}}) {
        const std::string record = folder.write("record.ukt", clientRecords.substr(index * kRecordSize, kRecordSize));
        EXPECT_EQ(I_ZBRAddPubKey(bankKeys.c_str(), win(name).c_str(), platform::storedPath(record).c_str()), 0);
    }

    setSetting("Interface", "CODE_DLL", "sealgamma.dll");
    core::SimpleSection& signatures = account::getZBR_INIT()->add("KeyCPC");
    signatures.add({{"IdentRSA", kDirector}, {"StatRSA", "8"}, {"keyDirPub", keys}, {"keyDirSec", keys}});
    signatures.add({{"IdentRSA", kAccountant}, {"StatRSA", "4"}, {"keyDirPub", keys}, {"keyDirSec", keys}});
    // The bank's name is stored in Windows encoding, while the names in KeyCPC stay in cp866.
    setSetting("SetCPC", "IdentRSA", win(kBank));
    wxf::setMainModule("frontdesk.dll");
}

contracts::CryptoTask TokenUser::taskFor(account::QueueBase base, contracts::KeyAnswer answer)
{
    return test::promptingTask(base, std::move(answer), prompts);
}

void TokenUser::signAs(const std::string& signer, const std::string& password, bool verbose)
{
    contracts::CryptoTask task = taskFor(account::QueueBase::Outgoing, {signer, password});
    entry(contracts::kCodeFuncN)(task, verbose);
    queue().getFirst();
}

std::string TokenUser::work(std::string_view bytes, const std::function<int(const char*)>& step) const
{
    // The step works in place, so its result is read from the file it was given. After a failed
    // step the caller still gets whatever that file holds.
    const std::string file = platform::storedPath(folder.write("bank.work", bytes));
    EXPECT_EQ(step(file.c_str()), 0);
    return folder.read("bank.work");
}

std::string TokenUser::bankSign(std::string_view document) const
{
    EContext* context = nullptr;
    EXPECT_EQ(I_ZBRCreateEContext(&context), 0);
    const Context owned(context);
    return work(document, [&](const char* file) {
        return I_ZBRMakeSignFile(context, file, file, bankKeys.c_str(), bankKeys.c_str(), win(kBank).c_str(),
                                 win(kBankPassword).c_str());
    });
}

std::string TokenUser::bankEncrypt(std::string_view signedFile) const
{
    EContext* context = nullptr;
    EXPECT_EQ(I_ZBRCreateEContext(&context), 0);
    const Context owned(context);
    EXPECT_EQ(I_ZBRAddToEContext(context, bankKeys.c_str(), bankKeys.c_str(), win(kBank).c_str(),
                                 win(kBankPassword).c_str(), bankKeys.c_str(), win(kDirector).c_str(), 0),
              0);
    return work(signedFile, [&](const char* file) { return I_ZBREncodeFile(context, file, file); });
}

std::optional<Opened> TokenUser::atBank(std::string_view encrypted) const
{
    DContext* context = nullptr;
    EXPECT_EQ(I_ZBRCreateDContext(&context, nullptr), 0);
    const Context owned(context);
    // Both of the client's public keys go into the context before the file is opened, as the
    // signers are named from the context afterwards.
    for (const std::string& signer : {kDirector, kAccountant}) {
        EXPECT_EQ(I_ZBRAddToDContext(context, bankKeys.c_str(), bankKeys.c_str(), win(kBank).c_str(),
                                     win(kBankPassword).c_str(), bankKeys.c_str(), win(signer).c_str(), 0),
                  0);
    }
    const std::string file = platform::storedPath(folder.write("bank.work", encrypted));
    if (I_ZBRDecodeFile(file.c_str(), file.c_str(), context) != 0)
        return std::nullopt;
    Opened opened{folder.read("bank.work"), {}, I_ZBRGetPackFlag(context) == 1};
    // The library names the signers in Windows encoding; they go back to cp866 to compare with
    // kDirector and kAccountant.
    for (const std::string& name : ukt::signerNames(context))
        opened.signers.push_back(WIN2DOS(WinText::fromBytes(name)));
    return opened;
}

void TokenUser::receive(const std::string& name, std::string_view bytes, int type) const
{
    const std::string path = folder.write(kReceive + name, bytes);
    ASSERT_TRUE(account::appendTask(path, type, "Выписка"_dos, account::QueueBase::Incoming));
}

}  // namespace sealgamma
