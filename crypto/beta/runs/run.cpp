/*
 * Signing and decoding take the same path: prompt for a signature, look up its record with
 * findSignature, build a CertificateCoder from the result, then pass task and coder to the shared
 * document routines. Any of the first three steps can come back empty, and the run then returns
 * before those routines are called. The attendance chosen at the start is used both for the lookup
 * and for the documents.
 */
#include "crypto/beta/runs/run.h"

#include "crypto/beta/runs/certificate_coder.h"
#include "kernel/data/taskfile/task_ini.h"
#include "view/messages.h"

namespace sealbeta {
namespace {

using providers::Attendance;

std::optional<Signature> askSignature(contracts::CryptoTask& task, Attendance attendance)
{
    const contracts::KeyAnswer key =
        task.askKey({.keySection = kKeySection, .setSection = kSetSection, .ident = task.keyIdent});
    if (key.ident.empty())
        return std::nullopt;
    return findSignature(*task.task, key, attendance);
}

}  // namespace

void runCoding(contracts::CryptoTask& task, bool verbose)
{
    const Attendance attendance = verbose ? Attendance::Interactive : Attendance::Silent;
    const auto signature = askSignature(task, attendance);
    if (!signature)
        return;
    auto coder = CertificateCoder::forSigning(*signature, attendance);
    if (!coder)
        return;
    // Lives until the function returns, so the message spans the whole codeDocuments call; a
    // silent run leaves it empty.
    std::optional<wxf::WaitMessage> wait;
    if (verbose)
        wait.emplace("Подписывание документов"_dos);
    // An acceptance document goes to the bank as any other, behind its send number.
    providers::codeDocuments(
        task, *coder,
        {.signer = signature->signer, .attendance = attendance, .withGuid = false, .signsAcceptancePart = false});
}

void runDecoding(contracts::CryptoTask& task)
{
    const auto signature = askSignature(task, Attendance::Interactive);
    if (!signature)
        return;
    auto coder = CertificateCoder::forDecoding(*signature);
    if (!coder)
        return;
    std::ignore =
        providers::decodeDocuments(task, *coder, {.attendance = Attendance::Interactive, .keepsRefused = false});
}

}  // namespace sealbeta
