/*
 * Starts the coding or decoding of a task's documents. Each run settles the signer, finds the
 * signature and the bank's key, builds a TokenCoder from them and hands it to the shared walk over
 * the documents. If any of these is missing, the run ends as NotStarted before the walk begins.
 */
#include "crypto/gamma/runs/run.h"

#include "crypto/gamma/runs/token_coder.h"
#include "kernel/data/taskfile/task_ini.h"
#include "view/messages.h"

namespace sealgamma {
namespace {

using contracts::KeyPurpose;
using providers::Attendance;

// A keyPass replaces the prompt altogether. Its name is cp1251 and is converted, since the rest of
// the run expects cp866 as in the stored signatures.
contracts::KeyAnswer askSigner(contracts::CryptoTask& task, const contracts::CryptoKeyPass* keyPass, KeyPurpose purpose)
{
    if (keyPass)
        return {WIN2DOS(keyPass->ident), keyPass->password};
    // Both names are the key section's: the bank's key is no choice of the user's.
    return task.askKey({kKeySection, kKeySection, purpose, task.keyIdent});
}

}  // namespace

RunStart runCoding(contracts::CryptoTask& task, const contracts::CryptoKeyPass* keyPass, bool verbose)
{
    const Attendance attendance = verbose ? Attendance::Interactive : Attendance::Silent;
    const contracts::KeyAnswer key = askSigner(task, keyPass, KeyPurpose::Signing);
    // An empty name means that there is no signer, whether the prompt or the keyPass gave it.
    if (key.ident.empty())
        return RunStart::NotStarted;
    const auto signature = findSignature(*task.task, key, attendance);
    if (!signature)
        return RunStart::NotStarted;
    const auto bankKey = bankKeyName(*task.task);
    if (!bankKey) {
        // A silent run gives the same answer, only without the message.
        if (verbose)
            wxf::wxfWinErrorMessage("Отсутствуют данные о подписи банка"_win);
        return RunStart::NotStarted;
    }
    TokenCoder coder(*signature, *bankKey, packsForBank(*task.task), attendance);
    providers::codeDocuments(task, coder, {signature->signer, true, attendance});
    return RunStart::Walked;
}

RunStart runDecoding(contracts::CryptoTask& task, const contracts::CryptoKeyPass* keyPass)
{
    // Here the keyPass alone decides on silence, whereas coding takes a separate flag for it.
    const Attendance attendance = keyPass ? Attendance::Silent : Attendance::Interactive;
    const contracts::KeyAnswer key = askSigner(task, keyPass, KeyPurpose::Decoding);
    if (key.ident.empty())
        return RunStart::NotStarted;
    const auto bankKey = bankKeyName(*task.task);
    if (!bankKey) {
        if (attendance == Attendance::Interactive)
            wxf::wxfWinErrorMessage("Остсутствуют данные о ключах банка"_win);
        return RunStart::NotStarted;
    }
    const auto signature = findSignature(*task.task, key, attendance);
    if (!signature)
        return RunStart::NotStarted;

    // The packing flag is fixed at false, where coding reads it from the task.
    TokenCoder coder(*signature, *bankKey, false, attendance);
    // The result of the walk is dropped, as Walked promises nothing about single documents.
    std::ignore = providers::decodeDocuments(task, coder, {.attendance = attendance, .keepsRefused = false});
    return RunStart::Walked;
}

}  // namespace sealgamma
