#include "account/document_types.h"
#include "account/user.h"
#include "kernel/data/io/unique_name.h"
#include "kernel/data/taskfile/task_ini.h"
#include "kernel/data/values/var_list.h"
#include "kernel/script/script_engine.h"
#include "platform/os/export_guard.h"
#include "platform/os/file_system.h"
#include "view/data_files.h"
#include "view/messages.h"
#include "view/page.h"
#include "view/rights_check.h"
#include "view/views.h"

namespace wxf {
namespace {

// What a print script's "main" answers. Any other number means that there is nothing to show.
constexpr int kPrintRefused = 0;
constexpr int kPrintWritten = 1;

/// Runs "main" for the section's current record and gives its answer; nothing after a run-time error.
std::optional<int> printRecord(core::QOL_Program& script, core::SimpleTask& task, core::SimpleSection* section,
                               std::string_view outputPath, const AddFile& takeOutput)
{
    core::VarList arguments;
    arguments.add(&task);
    arguments.add(account::getZBR_INIT());
    const core::DField& errorText = arguments.add(std::string_view());
    arguments.add(outputPath);
    core::DField result(core::FT_SHORT);

    setWXF_Task(&task, section, section ? section->get() : nullptr);
    if (!core::_runProgram(&script, "main", &result, &arguments)) {
        wxfErrorMessage(core::_getRunError(&script));
        return std::nullopt;
    }
    if (result.asInt() == kPrintRefused)
        wxfErrorMessage(errorText.asString());
    else if (result.asInt() == kPrintWritten)
        takeOutput(outputPath);
    return result.asInt();
}

void printRecords(std::string_view scriptName, core::SimpleTask& task, std::string_view sectionName,
                  std::string_view outputPath, const AddFile& addFile, const IsCancelled& isCancelled)
{
    core::SimpleSection* section = task.get(sectionName);
    const core::ProgramHandle script = section ? core::_loadProgram(dataPath(scriptName)) : nullptr;
    if (!script)
        return;

    const EngineScope scope;
    for (int index = 0; index < section->getCount(); ++index) {
        for (core::SimpleSection& other : task) {
            if (index < other.getCount())
                other.goTo(index);
        }
        task.get(sectionName);
        if (!printRecord(*script, task, section, outputPath, addFile) || (isCancelled && isCancelled()))
            return;
    }
}

}  // namespace

bool printView(std::string_view printName, core::SimpleTask& task)
{
    if (printName.empty() || !checkRights(Right::Print, Refusal::Show))
        return false;
    const core::ProgramHandle script = core::_loadProgram(dataPath(printName));
    if (!script)
        return false;
    const auto outputPath = core::makeAName(account::getUserPath());
    core::unlockAName(outputPath.has_value());
    if (!outputPath) {
        errMsg(ErrorText::SaveRequest);
        return false;
    }

    // A view that prints itself keeps its form, for the script's controls and linked sections.
    const EngineState caller = engine();
    core::SimpleSection* section = caller.task == &task && caller.section ? caller.section : task.at(0);
    const std::optional<int> answer = printRecord(*script, task, section, *outputPath, wxfViewFile);
    setWXF_Task(caller.task, caller.section, caller.record);
    platform::removeFile(*outputPath);
    return answer && *answer != kPrintRefused;
}

}  // namespace wxf

EXPORTED bool _PRINT_DOC(core::DTable& row, std::string_view path, std::string_view outputPath, bool exact,
                         const wxf::AddFile& addFile, const wxf::IsCancelled& isCancelled)
{
    return platform::guardExport(false, [&] {
        // The list marks a received document read by the answer, so it is true only when something was printed.
        const int type = account::QueueRow(row).type();
        const std::string script = account::getIDByType(type, exact) < 0 ? "" : account::getPrintByType(type);
        if (script.empty()) {
            if (exact)
                addFile(path);
            return exact;
        }

        bool printed = false;
        const wxf::AddFile takeOutput = [&](std::string_view file) {
            printed = true;
            addFile(file);
        };
        core::SimpleTask task;
        if (task.readFile(path))
            wxf::printRecords(script, task, account::getNameByType(type), outputPath, takeOutput, isCancelled);
        else
            wxf::errMsg(wxf::ErrorText::ReadRequest);
        platform::removeFile(outputPath);
        return printed;
    });
}
CHECK_EXPORT(wxf::kPrintDoc, _PRINT_DOC);
