#include "crypto/gamma/runs/run.h"

#include "crypto/gamma/runs/token_coder.h"
#include "kernel/data/taskfile/task_ini.h"
#include "view/messages.h"

namespace sealgamma {
namespace {

using contracts::KeyPurpose;
using providers::Attendance;

contracts::KeyAnswer askSigner(contracts::CryptoTask& task, KeyPurpose purpose)
{
    // Both names are the key section's: the bank's key is no choice of the user's.
    return task.askKey({kKeySection, kKeySection, purpose, task.keyIdent});
}

}  // namespace

void runCoding(contracts::CryptoTask& task, bool verbose)
{
    const Attendance attendance = verbose ? Attendance::Interactive : Attendance::Silent;
    const contracts::KeyAnswer key = askSigner(task, KeyPurpose::Signing);
    if (key.ident.empty())
        return;
    const auto signature = findSignature(*task.task, key, attendance);
    if (!signature)
        return;
    const auto bankKey = bankKeyName(*task.task);
    if (!bankKey) {
        if (verbose)
            wxf::wxfWinErrorMessage("Отсутствуют данные о подписи банка"_win);
        return;
    }
    TokenCoder coder(*signature, *bankKey, packsForBank(*task.task), attendance);
    providers::codeDocuments(task, coder, {signature->signer, true, attendance});
}

DecodingStart runDecoding(contracts::CryptoTask& task, const contracts::CryptoKeyPass* keyPass)
{
    const Attendance attendance = keyPass ? Attendance::Silent : Attendance::Interactive;
    const contracts::KeyAnswer key = keyPass ? contracts::KeyAnswer{WIN2DOS(keyPass->ident), keyPass->password}
                                             : askSigner(task, KeyPurpose::Decoding);
    if (key.ident.empty())
        return DecodingStart::NotStarted;
    const auto bankKey = bankKeyName(*task.task);
    if (!bankKey) {
        if (attendance == Attendance::Interactive)
            wxf::wxfWinErrorMessage("Остсутствуют данные о ключах банка"_win);
        return DecodingStart::NotStarted;
    }
    const auto signature = findSignature(*task.task, key, attendance);
    if (!signature)
        return DecodingStart::NotStarted;

    TokenCoder coder(*signature, *bankKey, false, attendance);
    std::ignore = providers::decodeDocuments(task, coder, {.attendance = attendance, .keepsRefused = false});
    return DecodingStart::Walked;
}

}  // namespace sealgamma
