/*
 * Gives a test user two registered signatures and the client's key files, and exchanges documents
 * with a bank that has keys of its own. For the outgoing way, signAs() builds a task with
 * taskFor() and hands it to the module's coding function. For the incoming way, fromBank() makes
 * the bytes and receive() queues them.
 */
#include "tests/support/signing/signing_user.h"

#include "account/user.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/task_ini.h"

#include <gtest/gtest.h>

namespace test {

SigningUser::SigningUser()
{
    core::SimpleSection& signatures = account::getZBR_INIT()->add("KeyRSA");
    signatures.add({{"IdentRSA", kDirector}, {"StatRSA", "8"}});
    signatures.add({{"IdentRSA", kAccountant}, {"StatRSA", "4"}});
    // The key holders are members, so their folders exist before this body runs.
    setSetting("SetRSA", "FileOpenKey", client.folder.path("pubring"));
    setSetting("SetRSA", "FileCloseKey", client.folder.path("secring"));
    setSetting("SetRSA", "TmpDir", "DATA");
    setSetting("SetRSA", "KeyBank", kBank);
}

contracts::CryptoTask promptingTask(account::QueueBase base, contracts::KeyAnswer answer,
                                    std::vector<contracts::KeyRequest>& prompts)
{
    // The task refers to this table and to prompts, so both must outlive it. The answer is copied
    // and is the same for every request.
    core::DTable& table = UserFolder::queue(base);
    return {.task = account::getZBR_INIT(),
            .docs = &table,
            .workDir = base == account::QueueBase::Incoming ? account::getRecievePath() : account::getSendPath(),
            .askKey = [&prompts,
                       answer](const contracts::KeyRequest& request) { return prompts.push_back(request), answer; },
            .firstDoc = [&table] { return table.getFirst(); },
            .nextDoc = [&table] { return table.getNext(); }};
}

contracts::CryptoTask SigningUser::taskFor(account::QueueBase base, contracts::KeyAnswer answer)
{
    return promptingTask(base, std::move(answer), prompts);
}

void SigningUser::signAs(const std::string& signer, const std::string& password)
{
    auto* code = core::getFunction(contracts::kDefaultCryptoModule, contracts::kCodeFunc);
    // ASSERT_TRUE leaves only this method; the calling test goes on, with its queue uncoded.
    ASSERT_TRUE(code) << platform::toUtf8(core::getDLLError());
    contracts::CryptoTask task = taskFor(account::QueueBase::Outgoing, {signer, password});
    code(task);
    // The module moves the table's current row through firstDoc and nextDoc, so it is set back for
    // tests that read the row.
    queue().getFirst();
}

std::string SigningUser::fromBank(std::string_view document)
{
    // Signed first and then encrypted to the director, so the signature lies inside the encrypted
    // text.
    return bank.encrypt(bank.sign(document, kBank), {kDirector});
}

void SigningUser::receive(const std::string& name, std::string_view bytes, int type) const
{
    // The file is written first, because the queue entry is made from its path.
    const std::string path = folder.write(kReceive + name, bytes);
    ASSERT_TRUE(account::appendTask(path, type, "Выписка"_dos, account::QueueBase::Incoming));
}

}  // namespace test
