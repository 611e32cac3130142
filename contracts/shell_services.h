#pragma once

// What the main program exports, and what it binds in the modules. Bind its exports in wxf::getMainModule().

#include "contracts/queue_services.h"
#include "contracts/screen_module.h"
#include "view/outer_services.h"

namespace core {
class SimpleRecord;
}  // namespace core

namespace contracts {

// The RegistrationTable's services, for libraries that were not handed the table. Without a main window they do
// nothing.
inline constexpr core::Export<bool(const ModuleEntry&)> kRegisterEntry{"_RegisterEntry"};
inline constexpr core::Export<bool(std::string_view name, const WinText& caption)> kRenameEntry{"_RenameEntry"};
inline constexpr core::Export<bool(std::string_view name)> kDeleteEntry{"_DeleteEntry"};
inline constexpr core::Export<void(Command, bool enable)> kEnableCmd{"_EnableCmd"};
inline constexpr core::Export<void(std::string_view name)> kChangeNode{"_CHANGE_NODE"};
inline constexpr core::Export<void(int count)> kSetSelected{"_SetSelected"};
inline constexpr core::Export<void(const WinText&)> kSetInformation{"_SetInformation"};
inline constexpr core::Export<void(std::string_view sum, int count)> kSetSumCount{"_SetSumCount"};

/// An empty caption adds no button, only the key.
inline constexpr core::Export<void(const WinText& caption, Command, std::string_view picture, HotKey)> kAddButton{
    "_AddButton"};

/// The selected entry's name and tag: empty and -1 when there is none.
inline constexpr core::Export<std::string()> kGetCurNodeId{"_getCurNodeID"};
inline constexpr core::Export<int()> kGetCurNodeTag{"_getCurNodeTag"};

/// Sends the event written in the parameter, "163" or "163,16", to the selected entry.
inline constexpr MenuCommandExport kHandleEvent{"_HANDLE_EVENT"};

// These work in every start mode.

inline constexpr core::Export<std::optional<int>(const PopupMenu&, ScreenPoint)> kRunPopupMenu{"_RunPopupMenu"};
using wxf::kCallXTM;
inline constexpr core::Export<std::string()> kGetUserMenu{"_getUserMenu"};

/// The main window, as a parent for dialogs; null in the unattended start modes.
inline constexpr core::Export<QWidget*()> kGetMainApplication{"_GET_MAIN_APPLICATION"};

/// The wait window. Opening it again changes its text.
inline constexpr core::Export<void(std::string_view text)> kOpenMsgBoxReport{"_OpenMsgBoxReport"};
inline constexpr core::Export<void()> kCloseMsgBoxReport{"_CloseMsgBoxReport"};

/// The logged-in person's record for a window in zbrstate.ini; it is written when the main window closes.
inline constexpr core::Export<core::SimpleRecord&(std::string_view window)> kGetLocalConfig{"_getLocalConfig"};
inline constexpr core::Export<void()> kLoadLocalConfig{"_loadLocalConfig"};
inline constexpr core::Export<void()> kSaveLocalConfig{"_saveLocalConfig"};

/// Shows an open table. True when a row was chosen; the table then stands on it.
using wxf::kShowTable;

/// Asks for a text to search, which starts as `typed`. Gives nothing when cancelled or left blank.
inline constexpr core::Export<std::optional<WinText>(const WinText& typed)> kInputSearch{"_INPUT_SEARCH"};
inline constexpr core::Export<std::optional<WinText>(const WinText& typed, const WinText& captionTail)>
    kInputSearchName{"_INPUT_SEARCH_NAME"};

/// Shows who created, changed, signed and sent the queue's current document.
inline constexpr core::Export<void(core::DTable& queue)> kShowDocInfo{"_SHOW_DOC_INFO"};

inline constexpr MenuCommandExport kAbout{"_ABOUT"};
inline constexpr MenuCommandExport kZbrInfo{"_ZBR_INFO"};
inline constexpr MenuCommandExport kRelogin{"_RELOGIN"};
inline constexpr MenuCommandExport kRights{"_RIGHTS"};
inline constexpr MenuCommandExport kViewDbf{"_VIEW_DBF"};

// What the shell binds, beside queuedesk's services.

inline constexpr char kSessionLibrary[] = "linkdesk.dll";
inline constexpr char kSettingsLibrary[] = "TUNEDESK.DLL";

/// linkdesk's row filter behind the reminder at exit: true for a row that waits to be sent.
inline constexpr RowFilterExport kFilterModem{"_filterModem"};

/// linkdesk runs one exchange without asking anything, and gives 0 when it succeeded.
inline constexpr core::Export<int(std::string_view keyName, std::string_view password)> kCallMakeSeance{
    "_CALL_MAKE_SEANCE"};

/// Finishes the unpacking of each received archive that a stop cut short after its files were extracted, and drops
/// the work folder of one cut short before; the next session unpacks that one afresh. For the start, after the login.
inline constexpr core::Export<void()> kSettleArchives{"_SETTLE_ARCHIVES"};

/// tunedesk's silent update, run after the login.
inline constexpr MenuCommandExport kSilentUpdate{"_UPDATE2"};

}  // namespace contracts
