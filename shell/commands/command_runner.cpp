#include "shell/commands/command_runner.h"

#include "account/user.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/text/text.h"
#include "kernel/data/values/characters.h"
#include "kernel/data/values/var_list.h"
#include "kernel/script/script_engine.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "platform/os/process.h"
#include "platform/ui/desktop.h"
#include "platform/ui/paths.h"
#include "platform/ui/text.h"
#include "shell/process_state.h"
#include "shell/window/main_window.h"
#include "view/host.h"
#include "view/messages.h"

#include <QFileInfo>
#include <QProcess>
#include <tuple>

namespace shell {
namespace {

using contracts::MenuCommand;

/// Keeps the lists' floating tool window out of the way of whatever a command shows.
class HiddenTools {
public:
    HiddenTools() { show(false); }
    ~HiddenTools() { show(true); }
    HiddenTools(const HiddenTools&) = delete;
    HiddenTools& operator=(const HiddenTools&) = delete;

private:
    static void show(bool visible)
    {
        if (TForm1* window = processState().mainWindow)
            window->showTools(visible);
    }
};

std::pair<std::string_view, std::string_view> splitAt(std::string_view text, char separator)
{
    const std::size_t place = text.find(separator);
    return {text.substr(0, place), place == text.npos ? std::string_view() : text.substr(place + 1)};
}

std::string shortCaption(std::string caption)
{
    std::erase_if(caption, [](char character) { return character == '~' || character == '&'; });
    return caption;
}

void runScript(const MenuCommand& command)
{
    const core::ProgramHandle script = core::_loadProgram(account::remakePath(command.file));
    if (!script)
        return wxf::wxfErrorMessage(
            formatText("Невозможно загрузить %s"_dos, ui::toDos(ui::realPath(account::remakePath(command.file)))));

    const HiddenTools hidden;
    core::VarList arguments;
    arguments.add(shortCaption(command.caption));
    arguments.add(command.parameter);
    core::DField result(core::FT_SHORT);
    if (!core::_runProgram(script.get(), "main", &result, &arguments))
        wxf::wxfErrorMessage(core::_getRunError(script.get()));
}

void runCommandLine(std::string_view line)
{
    const HiddenTools hidden;
    platform::Command command = platform::shellCommand(line);
    command.workFolder = account::remakePath({});
    std::ignore = platform::runProcess(command);
}

/// A program is started with the parameter's words; a document or an address goes to the desktop.
void execute(const MenuCommand& command, std::string_view verb)
{
    const HiddenTools hidden;
    const std::string path = account::remakePath(command.file);
    const bool exists = platform::exists(path);
    const QString target = exists ? ui::realPath(platform::absolutePath(path)) : ui::fromCp866(command.file);
    const bool print = core::strLower(verb) == "print";

    if (!print && (!exists || (platform::isFile(path) && QFileInfo(target).isExecutable()))) {
        platform::Command program{exists ? platform::absolutePath(path) : command.file, {}, account::remakePath({})};
        for (const QString& word : QProcess::splitCommand(ui::fromCp866(command.parameter)))
            program.arguments.push_back(word.toStdString());
        if (platform::startProcess(program))
            return;
    }
    ui::openWithDesktop(target, print ? ui::DesktopVerb::Print : ui::DesktopVerb::Open);
}

bool callExport(const MenuCommand& command, std::string_view name)
{
    const std::string& library = command.file == "@MAIN" ? wxf::getMainModule() : command.file;
    auto* function = core::getFunction(library, contracts::MenuCommandExport{name});
    if (!function) {
        wxf::wxfErrorMessage(core::getDLLError());
        return false;
    }
    const HiddenTools hidden;
    function(shortCaption(command.caption), command.parameter);
    return true;
}

}  // namespace

bool runCommand(const MenuCommand& command)
{
    if (command.function.empty())
        return true;
    if (command.userMenu)
        processState().userMenu = *command.userMenu;

    const auto [name, verb] = splitAt(command.function, ':');
    if (name == "CMD")
        raiseEvent(command.parameter);
    else if (name == "QOL")
        runScript(command);
    else if (name == "SYSTEM")
        runCommandLine(command.file);
    else if (name == "EXECUTE")
        execute(command, verb);
    else
        return callExport(command, name);
    return false;
}

void raiseEvent(std::string_view description)
{
    const auto [code, text] = splitAt(description, ',');
    if (TForm1* window = processState().mainWindow)
        window->host().PostEntryEvent(contracts::Command{core::leadingNumber(code)}, text);
}

}  // namespace shell
