#include "modules/queuedesk/processing/document_handler.h"

#include "account/document_types.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/simple_record.h"
#include "kernel/data/values/var_list.h"
#include "kernel/script/script_engine.h"
#include "modules/queuedesk/texts.h"
#include "platform/os/file_name.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace queuedesk {
namespace {

using contracts::ProcessResult;

// What a script's "main" answers; any other number keeps the document. A library's numbers differ.
constexpr int kScriptConsumed = 1;
constexpr int kScriptArchive = 2;

/// The names come from the bank, and the handlers join them to the receive folder.
bool checkFileNames(const account::QueueRow& row)
{
    for (const std::string& name : {row.source(), row.dest()}) {
        if (!name.empty() && !platform::isPlainFileName(name)) {
            wxf::wxfErrorMessage(formatText("Недопустимое имя файла '%s'"_dos, name));
            return false;
        }
    }
    return true;
}

ProcessResult runLibrary(const std::string& library, core::DTable& answers)
{
    auto* process = core::getFunction(library, contracts::kProcDoc);
    if (!process) {
        wxf::wxfWinErrorMessage(localised("PROC_FUNC_NOT_FOUND", "Не найдена функция PROC обработки"_win));
        return ProcessResult::Keep;
    }
    const ProcessResult result = process(answers);
    return result == ProcessResult::Consumed || result == ProcessResult::Keep ? result : ProcessResult::Archive;
}

ProcessResult runScript(int number, const account::QueueRow& row)
{
    const std::string path = account::remakePath(formatText("DATA\\PROC%d.APR", number));
    const core::ProgramHandle script = core::_loadProgram(path);
    if (!script) {
        wxf::wxfErrorMessage(formatText(localised("PROC_ERROR_LOAD", "Ошибка загрузки модуля '%s'"_dos), path));
        return ProcessResult::Keep;
    }

    core::VarList arguments;
    arguments.add(row.type());
    arguments.add(row.dest());
    arguments.add(row.bankId());
    const core::DField& message = arguments.add(std::string_view());
    core::DField result(core::FT_SHORT);
    if (!core::_runProgram(script.get(), "main", &result, &arguments)) {
        wxf::wxfErrorMessage(core::_getRunError(script.get()));
        return ProcessResult::Keep;
    }

    if (result.asInt() == kScriptConsumed)
        return ProcessResult::Consumed;
    if (result.asInt() == kScriptArchive)
        return ProcessResult::Archive;
    if (!message.asString().empty())
        wxf::wxfErrorMessage(message.asString());
    return ProcessResult::Keep;
}

}  // namespace

ProcessResult runHandler(core::DTable& answers)
{
    const account::QueueRow row(answers);
    if (!checkFileNames(row))
        return ProcessResult::Keep;

    const core::SimpleRecord* type = account::getInfoByNum(account::getIDByType(row.type(), false));
    if (!type || type->asString("TNAME").empty())
        return ProcessResult::Archive;
    if (const std::string library = type->asString("PDLL"); !library.empty())
        return runLibrary(library, answers);
    if (const int script = type->asInt("PROC"); script != 0)
        return runScript(script, row);
    return ProcessResult::Archive;
}

}  // namespace queuedesk
