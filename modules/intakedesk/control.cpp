#include "modules/intakedesk/control.h"

#include "account/user.h"
#include "contracts/import_report.h"
#include "kernel/data/io/paths.h"
#include "modules/intakedesk/import_error.h"
#include "modules/intakedesk/scripts.h"
#include "platform/os/file_system.h"
#include "platform/os/process.h"
#include "view/messages.h"

namespace intakedesk {
namespace {

constexpr char kControlScript[] = "data\\ctrl_imp.plg";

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
    Verdict verdict;
    for (int sectionIndex = 0; core::SimpleSection* section = document.at(sectionIndex); ++sectionIndex) {
        core::SimpleSection& passed = verdict.passed.add(section->name());
        core::SimpleSection& failed = verdict.failed.add(section->name());
        for (int index = 0; document.goTo(sectionIndex) && section->goTo(index); ++index) {
            const bool passes = currentRecordPasses(document, type);
            if (const core::SimpleRecord* record = section->at(index))
                (passes ? passed : failed).add(*record);
        }
    }
    return verdict;
}

void startLog()
{
    const std::string log = account::remakePath(contracts::kImportLog);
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
    if (run->exitCode == 0)
        wxf::wxfViewFile(account::remakePath(contracts::kImportReport));
}

}  // namespace intakedesk
