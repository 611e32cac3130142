/*
 * Prepares a run and hands it to the shared walks over the documents. The name of the signature
 * comes first, then its record, then the bank's subject, and a step that yields nothing ends the
 * run before a coder is made. Coding may be interactive or silent, while decoding is always
 * interactive.
 */
#include "crypto/delta/runs/run.h"

#include "crypto/delta/runs/utility_coder.h"
#include "crypto/providers/shared/dialogs/signature_chooser.h"
#include "kernel/data/taskfile/task_ini.h"
#include "view/messages.h"

namespace sealdelta {
namespace {

using providers::Attendance;

std::optional<WinText> chosenName(contracts::CryptoTask& task, Attendance attendance)
{
    if (attendance == Attendance::Interactive)
        return providers::chooseSignature(kKeySection, "Выбор профиля");
    // The utility keeps the keys: a password would have nothing to open.
    const contracts::KeyAnswer key = task.askKey(
        {.keySection = kKeySection, .setSection = kBankSection, .ident = task.keyIdent, .withPassword = false});
    // An empty name from the prompt means that no signature was given, and the run ends without a
    // message.
    if (key.ident.empty())
        return std::nullopt;
    return DOS2WIN(key.ident);
}

struct Start {
    Signature signature;
    std::string bankSubject;
};

// Collects all that a coder needs, or nothing. The name is settled before the settings are read,
// so a cancelled chooser brings no complaint about a missing subject.
std::optional<Start> start(contracts::CryptoTask& task, Attendance attendance)
{
    const auto name = chosenName(task, attendance);
    if (!name)
        return std::nullopt;
    auto signature = findSignature(*task.task, *name, attendance);
    if (!signature)
        return std::nullopt;
    auto subject = bankSubject(*task.task);
    if (!subject) {
        // findSignature is told the attendance and reports for itself, but bankSubject only
        // returns nothing, so the message is given here.
        if (attendance == Attendance::Interactive)
            wxf::wxfWinErrorMessage("Отсутствуют данные о сертификате банка"_win);
        return std::nullopt;
    }
    return Start{std::move(*signature), std::move(*subject)};
}

}  // namespace

void runCoding(contracts::CryptoTask& task, bool verbose)
{
    const Attendance attendance = verbose ? Attendance::Interactive : Attendance::Silent;
    const auto started = start(task, attendance);
    if (!started)
        return;
    // The coder keeps references to the task and to the signature inside `started`, so both must
    // outlive it.
    UtilityCoder coder(task, started->signature, started->bankSubject, attendance);
    providers::codeDocuments(task, coder,
                             {.signer = started->signature.signer,
                              .withSendNumber = false,
                              .attendance = attendance,
                              .withGuid = false,
                              .signsAcceptancePart = false});
}

void runDecoding(contracts::CryptoTask& task)
{
    const auto started = start(task, Attendance::Interactive);
    if (!started)
        return;
    UtilityCoder coder(task, started->signature, started->bankSubject, Attendance::Interactive);
    // The walk's result is dropped on purpose: the entry has nothing to return.
    std::ignore =
        providers::decodeDocuments(task, coder, {.attendance = Attendance::Interactive, .keepsRefused = false});
}

}  // namespace sealdelta
