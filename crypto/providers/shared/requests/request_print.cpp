/*
 * Prints a certificate request by running a compiled script over it. The request is read from its
 * file and its fields are put into a task section, which becomes the view engine's current section
 * while the script's "main" runs. The number that "main" answers decides whether the output file
 * is handed on, a complaint is shown, or nothing happens. The engine's current task is shared
 * state, so it is set and cleared by scoped objects around the run.
 */
#include "crypto/providers/shared/requests/request_print.h"

#include "account/user.h"
#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/taskfile/task_ini.h"
#include "kernel/data/values/var_list.h"
#include "kernel/script/script_engine.h"
#include "platform/os/file_system.h"
#include "view/messages.h"
#include "view/page.h"
#include "view/session.h"

namespace providers {
namespace {

namespace certs = platform::certs;

// What the script's "main" answers; any other number prints nothing and tells nothing.
constexpr int kScriptRefused = 0;
constexpr int kScriptWritten = 1;

constexpr std::string_view kRequestScript = "sert_req.prn";

/// Clears the view engine's current task however the run ends.
struct CurrentTask {
    // The task and the section must outlive this object, since the engine is given their
    // addresses.
    CurrentTask(core::SimpleTask& task, core::SimpleSection& section)
    {
        wxf::setWXF_Task(&task, &section, section.get());
    }
    ~CurrentTask() { wxf::setWXF_Task(nullptr, nullptr, nullptr); }
    CurrentTask(const CurrentTask&) = delete;
    CurrentTask& operator=(const CurrentTask&) = delete;
};

}  // namespace

void addPrintSection(core::SimpleTask& task, const certs::RequestRecord& request)
{
    core::SimpleRecord& record = task.setRec("SERT_REQ_MP");
    const certs::NameRecord& subject = request.subject;
    // The pairs refer to the subject's texts without copying them, so the table is good while the
    // request lives.
    const std::pair<std::string_view, const WinText&> fields[] = {
        {"Country", subject.country},
        {"StateOrProvince", subject.stateOrProvince},
        {"Locality", subject.locality},
        {"Organization", subject.organization},
        {"OrganizationalUnit", subject.organizationalUnit},
        {"Title", subject.title},
        {"CommonName", subject.commonName},
        {"EmailAddress", subject.email},
    };
    for (const auto& [key, value] : fields) {
        // An empty field gets no key at all, so the script has to cope with a missing one. The
        // three values after the loop are added even when empty.
        if (!value.empty())
            record.add(key, WIN2DOS(value));
    }
    record.add("PublicKey", request.publicKey.bytes());
    record.add("Version", request.version.bytes());
    record.add("Signature", request.signature.bytes());
}

int printRequestScript(std::string_view scriptName, core::SimpleTask& task, std::string_view outFile,
                       std::string_view requestFile, const wxf::AddFile& addFile)
{
    const core::ProgramHandle script = core::_loadProgram(account::remakePath("data\\" + std::string(scriptName)));
    if (!script)
        return kScriptRefused;
    const auto bytes = platform::readFile(account::remakePath(requestFile));
    // An unreadable file is turned into a failed outcome, so the one check below covers both it
    // and a file that is not a request.
    const auto request =
        bytes ? platform::certs::readRequest(*bytes) : certs::Outcome<certs::RequestRecord>(certs::Code::ReadFailed);
    if (!request)
        return kScriptRefused;
    // Must precede the run: the section it creates is dereferenced below when the current task is
    // set.
    addPrintSection(task, *request);

    // The order is the parameter order of "main": task, settings, error text, output file. The
    // third starts empty and is read back when the script refuses.
    core::VarList arguments;
    arguments.add(&task);
    arguments.add(account::getZBR_INIT());
    const core::DField& errorText = arguments.add(std::string_view());
    arguments.add(outFile);
    core::DField result(core::FT_SHORT);

    // A list may print while a view is open: the script gets a clean engine, and the view has its own back.
    const wxf::EngineScope scope;
    // Declared after the engine scope and therefore destroyed before it: the current task is
    // cleared first, and then the scope gives the view its state back. The other way round, the
    // clearing would come after the restoring.
    const CurrentTask current(task, *task.get("SERT_REQ_MP"));
    if (!core::_runProgram(script.get(), "main", &result, &arguments)) {
        wxf::wxfErrorMessage(core::_getRunError(script.get()));
        return kScriptRefused;
    }
    if (result.asInt() == kScriptRefused)
        wxf::wxfErrorMessage(errorText.asString());
    else if (result.asInt() == kScriptWritten)
        addFile(outFile);
    // Other numbers are passed on as they are; a script that answers 5 makes
    // printRequestDocument() return false.
    return result.asInt();
}

bool printRequestDocument(std::string_view requestFile, std::string_view outFile, const wxf::AddFile& addFile)
{
    core::SimpleTask task;
    const bool printed = printRequestScript(kRequestScript, task, outFile, requestFile, addFile) == kScriptWritten;
    // Removed whatever the script answered, so a refused or failed run leaves no partial output
    // behind.
    platform::removeFile(outFile);
    return printed;
}

}  // namespace providers
