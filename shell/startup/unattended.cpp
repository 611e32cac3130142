/*
 * Carries out one job without the main window and answers with an exit code. runUnattended() picks
 * the job by its mode, and a missing right ends it as Forbidden before any file is read or any
 * library is called. Jobs over a list go through all its records even when some fail, and return
 * the highest code met. Reasons are reported where the failure happens, so callers only pass the
 * codes on.
 */
#include "shell/startup/unattended.h"

#include "account/document_types.h"
#include "account/queue_bases.h"
#include "account/user.h"
#include "contracts/document_lists.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/simple_task.h"
#include "platform/os/format_text.h"
#include "view/rights_check.h"
#include "view/session.h"
#include "view/views.h"

namespace shell {
namespace {

using account::Right;

constexpr char kDocumentSection[] = "DOC";

/// Nobody may be there to close a message box, so the refusal goes to the standard error.
bool hasRight(Right right)
{
    return wxf::checkRights(right, wxf::Refusal::Silent);
}

ExitCode forbidden()
{
    return fail(ExitCode::Forbidden, "Действие запрещено"_dos);
}

ExitCode unreadable(std::string_view file)
{
    return fail(ExitCode::Failed, formatText("Невозможно прочитать %s"_dos, file));
}

/// A record without a file creates a document as the preparation screen does: with the right to create, in the send
/// folder, and with a row in the preparation queue once it is saved.
ExitCode openView(const core::SimpleRecord& document)
{
    const std::string file = document.asString("File");
    const bool isNew = file.empty();
    if (isNew && !hasRight(Right::Create))
        return forbidden();

    // The queue is set for every record, to None as well, so that a new document's Outgoing does
    // not carry over to an existing one after it in the list.
    account::setCurQuery(isNew ? account::QueueBase::Outgoing : account::QueueBase::None);
    const std::string folder = isNew ? account::getSendPath() : std::string();
    if (wxf::createView(document.asInt("Type"), file, folder, {}, true) == wxf::ShowResult::Failed)
        return fail(ExitCode::Failed, formatText("Невозможно показать %s"_dos, isNew ? "новый документ"_dos : file));
    return ExitCode::Ok;
}

ExitCode openViews(std::string_view listFile)
{
    if (!hasRight(Right::View))
        return forbidden();
    core::SimpleTask list;
    if (!list.readFile(listFile))
        return unreadable(listFile);

    // Lives until the end of the function, so one check of the right to edit covers all the views
    // opened below.
    const wxf::EditingScope editing(hasRight(Right::Edit));
    ExitCode outcome = ExitCode::Ok;
    // The codes are compared as numbers: a view that fails (1) and then one that is forbidden (5)
    // give 5, and a later success does not lower it.
    for (const core::SimpleRecord& document : list.section(kDocumentSection))
        outcome = std::max(outcome, openView(document));
    return outcome;
}

/// A type without a print script is skipped.
ExitCode printDocument(int type, std::string_view file)
{
    const std::string script = account::getPrintByType(type);
    if (script.empty())
        return ExitCode::Ok;
    core::SimpleTask document;
    if (!document.readFile(file))
        return unreadable(file);
    if (!wxf::printView(script, document))
        return fail(ExitCode::Failed, formatText("Невозможно напечатать %s"_dos, file));
    return ExitCode::Ok;
}

ExitCode printBatch(std::string_view listFile)
{
    core::SimpleTask list;
    if (!list.readFile(listFile))
        return unreadable(listFile);
    // An empty list is a success, and the documents library is not asked for anything.
    if (list.section(kDocumentSection).empty())
        return ExitCode::Ok;

    auto* start = core::getFunction(contracts::kDocumentsLibrary, contracts::kStartGenerate);
    // Both functions are looked up before the first is called, so printing is never started
    // without a way to stop it. stop stays null when start is missing, hence the single test
    // below.
    auto* stop = start ? core::getFunction(contracts::kDocumentsLibrary, contracts::kStopGenerate) : nullptr;
    if (!stop)
        return fail(ExitCode::Failed, core::getDLLError());
    if (!start({}))
        return fail(ExitCode::Failed, "Невозможно начать печать"_dos);

    ExitCode outcome = ExitCode::Ok;
    // A document that cannot be read or printed only raises the outcome, so the loop goes on and
    // stop() still follows.
    for (const core::SimpleRecord& document : list.section(kDocumentSection))
        outcome = std::max(outcome, printDocument(document.asInt("Type"), document.asString("File")));
    stop();
    return outcome;
}

ExitCode runSession(const StartJob& job)
{
    if (!hasRight(Right::Session))
        return forbidden();

    auto* loadCrypto = core::getFunction(contracts::kQueueLibrary, contracts::kLoadCryptoDll);
    if (!loadCrypto)
        return fail(ExitCode::ExchangeFailed, core::getDLLError());
    // Comes before the exchange is even looked up; its result is not examined here.
    loadCrypto();

    auto* exchange = core::getFunction(contracts::kSessionLibrary, contracts::kCallMakeSeance);
    if (!exchange)
        return fail(ExitCode::ExchangeFailed, core::getDLLError());
    // Zero means success. Any other code goes into the message, while the caller gets
    // ExchangeFailed whatever the number was.
    if (const int code = exchange(job.keyName, job.keyPassword))
        return fail(ExitCode::ExchangeFailed, formatText("Сеанс связи не выполнен [%d]"_dos, code));
    return ExitCode::Ok;
}

}  // namespace

ExitCode runUnattended(const StartJob& job)
{
    switch (job.mode) {
    case StartMode::OpenViews:
        return openViews(job.file);
    case StartMode::PrintView:
        // The right to print is checked here for both print modes, since printDocument() also runs
        // once per record of a batch and does not check it.
        return hasRight(Right::Print) ? printDocument(job.type, job.file) : forbidden();
    case StartMode::PrintBatch:
        return hasRight(Right::Print) ? printBatch(job.file) : forbidden();
    case StartMode::Session:
        return runSession(job);
    // Reached by Interactive and by numbers outside the enumeration, which parsing lets through:
    // mode 9 does nothing and succeeds.
    default:
        return ExitCode::Ok;
    }
}

}  // namespace shell
