// What other libraries bind by name in the main program. Each runs its work through the export guard, as a plug-in's
// exports do: what it throws is told to the user, and its caller gets the export's failure, never the exception.

#include "contracts/shell_services.h"
#include "platform/os/export_guard.h"
#include "shell/commands/command_runner.h"
#include "shell/dialogs/brand_picture.h"
#include "shell/dialogs/document_info.h"
#include "shell/dialogs/messages.h"
#include "shell/dialogs/search_dialog.h"
#include "shell/dialogs/table_viewer.h"
#include "shell/dialogs/version_info.h"
#include "shell/login/rights_editor.h"
#include "shell/login/user_choice.h"
#include "shell/process_state.h"
#include "shell/window/local_config.h"
#include "shell/window/main_window.h"
#include "shell/window/popup_menu.h"

#include <functional>

namespace {

// Null while the process state holds no main window. The exports that go through here test for
// that, so a call made at such a time does nothing or gives the export's failure value.
shell::ScreenHost* host()
{
    shell::TForm1* window = shell::processState().mainWindow;
    return window ? &window->host() : nullptr;
}

// A missing window and a null from the host look the same to the caller, who has one pointer to
// test.
const contracts::ModuleEntry* selectedEntry()
{
    return host() ? host()->selectedEntry() : nullptr;
}

// What a caller of _getLocalConfig writes into when the window's own record cannot be had: a record no file keeps.
core::SimpleRecord unkeptRecord;
// The guard needs a value to give back on failure, and the wrapper lets that value refer to the
// record instead of copying it. Failed calls all share this one record, so what one caller writes
// there the next one may read.
const std::reference_wrapper<core::SimpleRecord> kUnkeptRecord{unkeptRecord};

}  // namespace

// False can mean that there is no main window, that the host gave false, or that the work threw;
// the caller cannot tell which. The same holds for _RenameEntry and _DeleteEntry.
EXPORTED bool _RegisterEntry(const contracts::ModuleEntry& entry)
{
    return platform::guardExport(false, [&] { return host() && host()->_RegisterEntry(entry); });
}
CHECK_EXPORT(contracts::kRegisterEntry, _RegisterEntry);

EXPORTED bool _RenameEntry(std::string_view name, const WinText& caption)
{
    return platform::guardExport(false, [&] { return host() && host()->_RenameEntry(name, caption); });
}
CHECK_EXPORT(contracts::kRenameEntry, _RenameEntry);

EXPORTED bool _DeleteEntry(std::string_view name)
{
    return platform::guardExport(false, [&] { return host() && host()->_DeleteEntry(name); });
}
CHECK_EXPORT(contracts::kDeleteEntry, _DeleteEntry);

// Without a main window the button is dropped silently: it is not kept for later, and the caller
// is not told.
EXPORTED void _AddButton(const WinText& caption, contracts::Command code, std::string_view picture,
                         contracts::HotKey hotKey)
{
    platform::guardExport([&] {
        if (host())
            host()->_AddButton(caption, code, picture, hotKey);
    });
}
CHECK_EXPORT(contracts::kAddButton, _AddButton);

// A state set before the main window exists is lost as well, so a caller has to set it again once
// there is one.
EXPORTED void _EnableCmd(contracts::Command code, bool enable)
{
    platform::guardExport([&] {
        if (host())
            host()->_EnableCmd(code, enable);
    });
}
CHECK_EXPORT(contracts::kEnableCmd, _EnableCmd);

EXPORTED void _CHANGE_NODE(std::string_view name)
{
    platform::guardExport([&] {
        if (host())
            host()->_CHANGE_NODE(name);
    });
}
CHECK_EXPORT(contracts::kChangeNode, _CHANGE_NODE);

EXPORTED void _SetSelected(int count)
{
    platform::guardExport([&] {
        if (host())
            host()->_SetSelected(count);
    });
}
CHECK_EXPORT(contracts::kSetSelected, _SetSelected);

EXPORTED void _SetInformation(const WinText& text)
{
    platform::guardExport([&] {
        if (host())
            host()->_SetInformation(text);
    });
}
CHECK_EXPORT(contracts::kSetInformation, _SetInformation);

// The sum comes as text and is passed on as it stands, with no parsing or rounding here.
EXPORTED void _SetSumCount(std::string_view sum, int count)
{
    platform::guardExport([&] {
        if (host())
            host()->_SetSumCount(sum, count);
    });
}
CHECK_EXPORT(contracts::kSetSumCount, _SetSumCount);

// The name is returned as a string of its own, so it stays valid for the caller whatever becomes
// of the entry. An empty string stands for no selection and for failure alike.
EXPORTED std::string _getCurNodeID()
{
    return platform::guardExport(std::string(),
                                 [&] { return selectedEntry() ? selectedEntry()->name : std::string(); });
}
CHECK_EXPORT(contracts::kGetCurNodeId, _getCurNodeID);

// No selection and failure both give -1, so an entry whose own tag is -1 cannot be told from them.
EXPORTED int _getCurNodeTag()
{
    return platform::guardExport(-1, [&] { return selectedEntry() ? selectedEntry()->tag : -1; });
}
CHECK_EXPORT(contracts::kGetCurNodeTag, _getCurNodeTag);

// Takes the same pair of caption and parameter as _ABOUT and the exports after it, though just the
// parameter is used.
EXPORTED void _HANDLE_EVENT(std::string_view /*caption*/, std::string_view parameter)
{
    platform::guardExport([&] { shell::raiseEvent(parameter); });
}
CHECK_EXPORT(contracts::kHandleEvent, _HANDLE_EVENT);

// If the work throws, the caller gets an empty optional and not a number, so a failure cannot pass
// for a menu result.
EXPORTED std::optional<int> _RunPopupMenu(const contracts::PopupMenu& menu, contracts::ScreenPoint point)
{
    return platform::guardExport(std::optional<int>(), [&] { return shell::runPopupMenu(menu, point); });
}
CHECK_EXPORT(contracts::kRunPopupMenu, _RunPopupMenu);

// The views are copied into strings that belong to the command, so it does not depend on the
// caller's buffers. An empty userMenu becomes no value instead of an empty name: "" gives nullopt,
// while "M" gives "M". The result is 0 when the work throws.
EXPORTED int _callXTM(std::string_view caption, std::string_view file, std::string_view function,
                      std::string_view parameter, std::string_view userMenu)
{
    return platform::guardExport(0, [&] {
        return shell::runCommand({std::string(caption), std::string(file), std::string(function),
                                  std::string(parameter),
                                  userMenu.empty() ? std::nullopt : std::optional<std::string>(userMenu)});
    });
}
CHECK_EXPORT(contracts::kCallXTM, _callXTM);

EXPORTED std::string _getUserMenu()
{
    return platform::guardExport(std::string(), [&] { return shell::processState().userMenu; });
}
CHECK_EXPORT(contracts::kGetUserMenu, _getUserMenu);

// The cast gives the failure value the type QWidget*, to which the window pointer converts; a bare
// nullptr has a type of its own. Callers also get null while there is no main window.
EXPORTED QWidget* _GET_MAIN_APPLICATION()
{
    return platform::guardExport(static_cast<QWidget*>(nullptr), [&] { return shell::processState().mainWindow; });
}
CHECK_EXPORT(contracts::kGetMainApplication, _GET_MAIN_APPLICATION);

// Openings are not counted: a second call changes the text of the one wait window, and a single
// _CloseMsgBoxReport() removes it.
EXPORTED void _OpenMsgBoxReport(std::string_view text)
{
    platform::guardExport([&] { shell::openWaitWindow(text); });
}
CHECK_EXPORT(contracts::kOpenMsgBoxReport, _OpenMsgBoxReport);

EXPORTED void _CloseMsgBoxReport()
{
    platform::guardExport([&] { shell::closeWaitWindow(); });
}
CHECK_EXPORT(contracts::kCloseMsgBoxReport, _CloseMsgBoxReport);

// The caller gets the record itself and may change it in place. std::ref carries it through the
// guard as a value, and the wrapper turns back into a plain reference on return.
EXPORTED core::SimpleRecord& _getLocalConfig(std::string_view window)
{
    return platform::guardExport(kUnkeptRecord, [&] { return std::ref(shell::getLocalConfig(window)); });
}
CHECK_EXPORT(contracts::kGetLocalConfig, _getLocalConfig);

EXPORTED void _loadLocalConfig()
{
    platform::guardExport([&] { shell::loadLocalConfig(); });
}
CHECK_EXPORT(contracts::kLoadLocalConfig, _loadLocalConfig);

EXPORTED void _saveLocalConfig()
{
    platform::guardExport([&] { shell::saveLocalConfig(); });
}
CHECK_EXPORT(contracts::kSaveLocalConfig, _saveLocalConfig);

// False covers both a window closed without a choice and a failure, so the table's position counts
// as a choice just when this gives true.
EXPORTED bool _SHOW_TABLE(std::string_view title, core::DTable& table, bool selectMode)
{
    return platform::guardExport(false, [&] { return shell::showTable(title, table, selectMode); });
}
CHECK_EXPORT(contracts::kShowTable, _SHOW_TABLE);

// Leaves the caption tail at its empty default; _INPUT_SEARCH_NAME is the same question with a
// tail from the caller. In both, an empty result means cancelled, left blank or failed.
EXPORTED std::optional<WinText> _INPUT_SEARCH(const WinText& typed)
{
    return platform::guardExport(std::optional<WinText>(), [&] { return shell::askSearchText(typed); });
}
CHECK_EXPORT(contracts::kInputSearch, _INPUT_SEARCH);

EXPORTED std::optional<WinText> _INPUT_SEARCH_NAME(const WinText& typed, const WinText& captionTail)
{
    return platform::guardExport(std::optional<WinText>(), [&] { return shell::askSearchText(typed, captionTail); });
}
CHECK_EXPORT(contracts::kInputSearchName, _INPUT_SEARCH_NAME);

EXPORTED void _SHOW_DOC_INFO(core::DTable& queue)
{
    platform::guardExport([&] { shell::showDocumentInfo(queue); });
}
CHECK_EXPORT(contracts::kShowDocInfo, _SHOW_DOC_INFO);

// Neither argument is used. The box is a temporary that lives until exec() returns.
EXPORTED void _ABOUT(std::string_view /*caption*/, std::string_view /*parameter*/)
{
    platform::guardExport([&] { shell::TAboutBox().exec(); });
}
CHECK_EXPORT(contracts::kAbout, _ABOUT);

EXPORTED void _ZBR_INFO(std::string_view /*caption*/, std::string_view /*parameter*/)
{
    platform::guardExport([&] { shell::showVersionInfo(); });
}
CHECK_EXPORT(contracts::kZbrInfo, _ZBR_INFO);

EXPORTED void _RELOGIN(std::string_view /*caption*/, std::string_view profile)
{
    platform::guardExport([&] { shell::relogin(profile); });
}
CHECK_EXPORT(contracts::kRelogin, _RELOGIN);

// Here it is the caption that is used and the parameter that is ignored, the reverse of _RELOGIN.
EXPORTED void _RIGHTS(std::string_view caption, std::string_view /*parameter*/)
{
    platform::guardExport([&] { shell::editRights(caption); });
}
CHECK_EXPORT(contracts::kRights, _RIGHTS);

// The caption of the command becomes the beginning of the table window's title.
EXPORTED void _VIEW_DBF(std::string_view caption, std::string_view path)
{
    platform::guardExport([&] { shell::viewDbf(caption, path); });
}
CHECK_EXPORT(contracts::kViewDbf, _VIEW_DBF);
