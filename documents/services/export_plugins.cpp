#include "documents/services/export_plugins.h"

#include "account/user.h"
#include "documents/lists/document_files.h"
#include "documents/services/plugin_choice.h"
#include "kernel/data/tables/table.h"
#include "kernel/data/taskfile/simple_record.h"
#include "kernel/data/values/var_list.h"
#include "kernel/script/script_engine.h"
#include "platform/os/encoding.h"
#include "platform/os/file_error.h"
#include "platform/os/file_name.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"
#include "view/rights_check.h"

#include <system_error>

namespace docdesk {
namespace {

constexpr std::string_view kSection = "Export";
constexpr int kDeletesRows = 1;
constexpr int kAppends = 2;

bool exportDocument(contracts::std_control& screen, core::QOL_Program& program, core::SimpleRecord& settings,
                    std::string_view output)
{
    const account::QueueRow row(screen.table());
    const bool received = static_cast<int>(screen.base()) % 2 != 0;
    const auto path = platform::joinPlainName(screen.folder(), received ? row.dest() : row.source());
    if (!path) {
        wxf::wxfErrorMessage("Документ не найден"_dos);
        return false;
    }

    core::VarList arguments;
    arguments.add(&settings);
    arguments.add(*path);
    arguments.add(output);
    arguments.add(row.type());
    const core::DField& message = arguments.add(std::string_view());
    core::DField result(core::FT_SHORT);
    const bool ran = core::_runProgram(&program, "main", &result, &arguments);
    if (ran && result.asInt() == 1)
        return true;
    wxf::wxfErrorMessage(ran ? message.asString() : core::_getRunError(&program));
    return false;
}

/// False, after saying why, when an earlier output stays: the importing system would load its documents twice.
bool removeEarlierOutput(std::string_view path)
{
    if (platform::removeFile(path) || platform::lastError() == platform::FileError::NotFound)
        return true;
    if (platform::lastError() == platform::FileError::Busy) {
        wxf::errMsg(wxf::ErrorText::FileBusy);
    } else {
        const std::string reason = std::system_category().message(platform::lastErrorNumber());
        wxf::wxfErrorMessage(formatText("Ошибка записи на диск\n%s: %s"_dos, path, platform::dosFromUtf8(reason)));
    }
    wxf::wxfErrorMessage("Экспорт не выполнен"_dos);
    return false;
}

}  // namespace

void exportDocuments(contracts::std_control& screen, core::SimpleRecord& settings)
{
    const std::string module = settings.asString("Module");
    if (module.empty())
        return wxf::wxfErrorMessage("Не указан модуль экспорта"_dos);
    core::ProgramHandle program = core::_loadProgram(account::remakePath(module));
    if (!program)
        return wxf::wxfErrorMessage(formatText("Ошибка загрузки модуля '%s'"_dos, module));

    const int flags = settings.asInt("Flags");
    const std::string fileName = settings.asString("FileName");
    const std::string output = account::remakePath(fileName);
    if (!(flags & kAppends) && !fileName.empty() && !removeEarlierOutput(output))
        return;

    bool exported = false;
    contracts::DocumentList& list = screen.list();
    core::DTable& table = screen.table();
    for (bool found = list.getFirstSelected(); found; found = list.getNextSelected()) {
        const core::Position position = table.getPos();
        if (!exportDocument(screen, *program, settings, output))
            continue;
        exported = true;
        if ((flags & kDeletesRows) && !(table.goToPos(position) && deleteRow(table, screen.base())))
            wxf::baseMsg(table.status());
    }
    program.reset();
    list.curTable(contracts::Anchor::Focused);
    if (exported)
        wxf::wxfShowMessage("Экспорт завершен"_dos);
}

bool runExport(contracts::std_control& screen, contracts::RegistrationTable& shell, std::string_view id)
{
    if (!wxf::checkRights(wxf::Right::Export, wxf::Refusal::Show))
        return false;
    return offerPlugin(shell, kSection, id, [&](core::SimpleRecord& settings) {
        // The dialog's script may have moved the table.
        if (screen.list().refreshFocused())
            exportDocuments(screen, settings);
    });
}

}  // namespace docdesk
