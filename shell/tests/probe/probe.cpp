/*
 * Registers a few screen entries whose callbacks write a line for each call into one shared trace,
 * which the tests read and compare. _START registers an entry and then its buttons, which go to
 * the entry registered last, so the order of its calls matters. The menu command, the document
 * module and the script function write to the same trace, and _STATE hands it out by reference.
 */
#include "shell/tests/probe/probe.h"

#include "account/queue_bases.h"
#include "account/user.h"
#include "contracts/shell_services.h"
#include "kernel/data/binding/binding.h"
#include "kernel/script/script_library.h"
#include "platform/os/format_text.h"
#include "view/document_hooks.h"
#include "view/session.h"

#include <QWidget>

namespace {

using contracts::Command;
using contracts::ModuleEntry;
using contracts::Origin;

probe::State state;

// A null entry means there is no neighbour and becomes "-", as in "activate WORK after -" at
// startup.
std::string nameOf(const ModuleEntry* entry)
{
    return entry ? entry->name : "-";
}

// The test of the user ends the chain: DEFAULT asks for a login as OTHER, and OTHER, given the
// same command, closes the window.
void leave(contracts::RegistrationTable& shell)
{
    if (account::getUserName() == "DEFAULT")
        shell._callXTM({.file = "@MAIN", .function = "_RELOGIN", .parameter = "OTHER"});
    else
        core::getFunction("frontdesk.dll", contracts::kGetMainApplication)()->close();
}

// The event callback keeps a reference to the shell, so the shell must outlive the entry. The
// others reach the global state and capture nothing.
ModuleEntry tracedEntry(contracts::RegistrationTable& shell, const std::string& name, const WinText& caption)
{
    ModuleEntry entry{.name = name, .caption = caption, .picture = "queue", .tag = 7};
    // The line is written before the answer, so a refused activation of SHY is traced as well.
    entry.activate = [](const ModuleEntry& self, const ModuleEntry* previous) {
        state.trace.push_back(formatText("activate %s after %s", self.name, nameOf(previous)));
        return self.name != "SHY";
    };
    entry.deactivate = [](const ModuleEntry& self, const ModuleEntry* next) {
        state.trace.push_back(formatText("deactivate %s for %s", self.name, nameOf(next)));
    };
    entry.event = [&shell](const ModuleEntry& self, contracts::ModuleEvent& event) {
        // The deletion comes before this event's own line, so the deactivation and destruction it
        // causes stand earlier in the trace.
        if (event.code == Command::DeleteFilter)
            shell._DeleteEntry(self.name);
        if (event.code == probe::kLeave)
            leave(shell);
        state.trace.push_back(formatText("%s got %d '%s'", self.name, event.code, event.text));
    };
    entry.destroy = [](const ModuleEntry& self) { state.trace.push_back("destroy " + self.name); };
    return entry;
}

}  // namespace

EXPORTED bool _START(contracts::RegistrationTable& shell)
{
    ModuleEntry work = tracedEntry(shell, "WORK", "Подготовка документов"_win);
    work.query = [](const ModuleEntry&, Origin origin) { return origin == Origin::Incoming; };
    work.canClose = [](const ModuleEntry&) {
        state.trace.push_back("can close?");
        return state.canClose;
    };
    shell._RegisterEntry(work);

    // Registered after WORK, since an entry whose parent is unknown is refused.
    ModuleEntry filter = tracedEntry(shell, "WORK@1", "Только платежи"_win);
    filter.parent = "WORK";
    filter.shareButtons = true;
    filter.popup = [](const ModuleEntry&) {
        return contracts::PopupMenu{{"Удалить фильтр"_win, static_cast<int>(Command::DeleteFilter)}};
    };
    shell._RegisterEntry(filter);
    // The part before the bar is the button's caption.
    shell._AddButton("Создать|Создать документ (Alt-C)"_win, Command::Create, "document-new", 'C');
    shell._AddButton("Удалить|Удалить документы"_win, Command::Delete, "delete", contracts::kDeleteKey);
    // Without a caption this adds a second key for Delete and no further button.
    shell._AddButton(Command::Delete, 'D');
    shell._AddButton(Command::Edit, contracts::kNoHotKey);

    shell._RegisterEntry(tracedEntry(shell, "CODE", "Ответы из банка"_win));
    shell._AddButton("Обработать"_win, Command::Process, "process", 'A');

    shell._RegisterEntry(tracedEntry(shell, "SHY", "Недоступный экран"_win));
    shell._AddButton("Печать"_win, Command::Print, "print", contracts::kF9Key);
    return true;
}
CHECK_EXPORT(contracts::ScreenModuleExport{"_START"}, _START);

EXPORTED void _NOTE(std::string_view caption, std::string_view parameter)
{
    state.trace.push_back(formatText("%s(%s)", caption, parameter));
}
CHECK_EXPORT(contracts::MenuCommandExport{"_NOTE"}, _NOTE);

EXPORTED wxf::ShowResult _showTask(int type, std::string_view file, std::string_view folder, std::string_view, bool)
{
    // The flag is read by setting it: setChange returns the former value, which the next line puts
    // back.
    const bool editable = wxf::setChange(false);
    wxf::setChange(editable);
    // With a current queue the line ends in " queued", which tells a new document from a listed
    // one.
    const bool queued = account::getCurQuery() != account::QueueBase::None;
    state.trace.push_back(
        formatText("%s %d %s%s%s", editable ? "edit" : "view", type, folder, file, queued ? " queued" : ""));
    return wxf::ShowResult::AsForm;
}
CHECK_EXPORT(wxf::kShowTask, _showTask);

EXPORTED int _QOL_REGISTRATION(core::VarTable& table)
{
    core::ScriptLibrary(table).add("note", _NOTE);
    return 1;
}
CHECK_EXPORT(core::kQolRegistration, _QOL_REGISTRATION);

EXPORTED probe::State& _STATE()
{
    return state;
}
CHECK_EXPORT(probe::kState, _STATE);
