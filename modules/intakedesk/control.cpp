/*
 * Runs a script over the records of an imported document and sorts them into passed and failed
 * ones, and manages the log that belongs to an import. The log is cleared by startLog() before the
 * script runs, and showReport() afterwards turns what was written into a report. Failures to load,
 * delete or start something leave as ImportError.
 */
#include "modules/intakedesk/control.h"

#include "account/user.h"
#include "contracts/import_report.h"
#include "kernel/data/io/paths.h"
#include "modules/intakedesk/import_error.h"
#include "modules/intakedesk/scripts.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "view/messages.h"

#include <utility>
#include <vector>

namespace intakedesk {
namespace {

constexpr char kControlScript[] = "data\\ctrl_imp.plg";

// The script gets the type first and then a pointer to the document itself, whose current position
// tells it which record to judge; any nonzero result is a pass.
bool currentRecordPasses(core::SimpleTask& document, int type)
{
    core::VarList arguments;
    arguments.add(type);
    arguments.add(&document);
    return runScript(kControlScript, arguments) != 0;
}

}  // namespace

Verdict control(core::SimpleTask& document, int type)
{
    // Every record is judged before any is moved, so that a script that breaks down leaves the document whole.
    std::vector<std::vector<bool>> judgements;
    for (int sectionIndex = 0; core::SimpleSection* section = document.at(sectionIndex); ++sectionIndex) {
        std::vector<bool>& passes = judgements.emplace_back();
        // The position is set anew for every record, section first, since the script works on the
        // same document and may have moved it.
        for (int index = 0; document.goTo(sectionIndex) && section->goTo(index); ++index)
            passes.push_back(currentRecordPasses(document, type));
    }

    // Moved, not copied: a document of a million records is not held twice.
    Verdict verdict;
    for (std::size_t sectionIndex = 0; sectionIndex < judgements.size(); ++sectionIndex) {
        core::SimpleSection* section = document.at(static_cast<int>(sectionIndex));
        if (!section)
            break;
        // Both results get the section even when no record lands in it. With judgements {true,
        // false}, the first record goes to passed and the second to failed, in their old order.
        core::SimpleSection& passed = verdict.passed.add(section->name());
        core::SimpleSection& failed = verdict.failed.add(section->name());
        const std::vector<bool>& passes = judgements[sectionIndex];
        for (std::size_t index = 0; index < passes.size(); ++index) {
            if (core::SimpleRecord* record = section->at(static_cast<int>(index)))
                (passes[index] ? passed : failed).add(std::move(*record));
        }
    }
    return verdict;
}

void startLog()
{
    const std::string log = account::remakePath(contracts::kImportLog);
    // A log that was not there also makes removal fail, so the error depends on whether the file
    // still exists.
    if (!platform::removeFile(log) && platform::exists(log))
        throw ImportError{undeletedFile(contracts::kImportLog)};
}

void showReport()
{
    const std::string log = account::remakePath(contracts::kImportLog);
    if (!platform::isFile(log))
        return;
    const auto run =
        platform::runProcess({.program = contracts::kImportReportProgram, .workFolder = core::getFilePath(log)});
    if (!run)
        throw ImportError{unloadedModule(contracts::kImportReportProgram)};
    // Any other exit code shows nothing and raises no error.
    if (run->exitCode == 0)
        wxf::wxfViewFile(account::remakePath(contracts::kImportReport));
}

}  // namespace intakedesk
