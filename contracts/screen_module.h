#pragma once

// What passes between the main window and a screen module. A module is listed in mod_plug.ini; at start the shell
// calls its function once, and the module adds its entries to the tree:
//
//     EXPORTED bool _START(contracts::RegistrationTable& shell)
//     {
//         shell._RegisterEntry({.name = "WORK", .caption = "Подготовка"_win, .activate = ..., .event = ...});
//         shell._AddButton("Создать|Создать документ (Alt-C)"_win, Command::Create, "document-new", 'C');
//         return true;
//     }
//     CHECK_EXPORT(contracts::ScreenModuleExport{"_START"}, _START);

#include "contracts/commands.h"
#include "kernel/data/binding/export.h"
#include "platform/os/encoding.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace contracts {

struct SelectedDoc;

/// The kind of screen that offers documents to another one.
enum class Origin { Incoming = 0, Outgoing = 1, Session = 2, Import = 3 };

enum class Transfer { Move = 0, Copy = 1 };

/// Visits the documents that one screen hands to another. Both steps give null at the end.
struct DocumentWalk {
    std::function<const SelectedDoc*()> first;
    std::function<const SelectedDoc*()> next;
};

/// The format of the (empty) drag that a list starts. The tree only notes the target; the source moves the rows.
inline constexpr char kDocumentDragFormat[] = "application/x-frontdesk-documents";

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

struct ScreenRect {
    int top = 0;
    int left = 0;
    int height = 0;
    int width = 0;
};

struct MenuItem {
    WinText caption;
    int tag = -1;  ///< What choosing the item gives; below 0 it gives nothing.
    bool enabled = true;
    bool lineAfter = false;
    std::vector<MenuItem> items;  ///< A sub-menu.
};
using PopupMenu = std::vector<MenuItem>;

/// An entry of the tree. The shell keeps a copy and passes that as `self`; any callback may be empty.
struct ModuleEntry {
    std::string name;  ///< Unique; compared exactly.
    WinText caption;
    std::string picture;          ///< A name for ui::icon.
    std::string selectedPicture;  ///< When empty, the picture stays.
    std::string parent;           ///< The parent's name; empty for a top-level entry.
    bool shareButtons = false;    ///< Shows the toolbar of the top-level entry above it.
    int helpContext = 0;          ///< The topic that F1 asks for in the table panel.

    /// False keeps the entry's buttons hidden; the selection moves all the same.
    std::function<bool(const ModuleEntry& self, const ModuleEntry* previous)> activate;
    std::function<void(const ModuleEntry& self, const ModuleEntry* next)> deactivate;

    /// May delete its own entry: `self` lives until the callback returns. Command::Exit left in the event ends
    /// the program.
    std::function<void(const ModuleEntry& self, ModuleEvent& event)> event;

    /// False refuses to end the program.
    std::function<bool(const ModuleEntry& self)> canClose;
    std::function<void(const ModuleEntry& self)> destroy;

    /// Whether the entry takes documents from such a screen.
    std::function<bool(const ModuleEntry& self, Origin origin)> query;

    /// Takes the documents; as a rule through StdEntryTable::copyDocs.
    std::function<bool(const ModuleEntry& self, Origin origin, Transfer transfer, const DocumentWalk& walk)> call;

    /// The context menu. The chosen tag comes back as the code of an event.
    std::function<PopupMenu(const ModuleEntry& self)> popup;

    int tag = 0;  ///< The document screens keep their queue base's number here.
};

/// A Windows key code. A capital Latin letter, such as 'C', works with Alt; any other key works alone.
using HotKey = int;
inline constexpr HotKey kNoHotKey = 0;
inline constexpr HotKey kDeleteKey = 46;
inline constexpr HotKey kF9Key = 120;

/// The shell's services to screen modules. It outlives every entry. Use it on the interface thread only.
class RegistrationTable {
public:
    /// False when the parent is not registered.
    virtual bool _RegisterEntry(const ModuleEntry& entry) = 0;

    /// False when no entry has the name.
    virtual bool _RenameEntry(std::string_view name, const WinText& caption) = 0;
    virtual bool _DeleteEntry(std::string_view name) = 0;

    /// Adds a toolbar button to the top-level entry registered last. The caption is "text|hint".
    virtual void _AddButton(const WinText& caption, Command code, std::string_view picture, HotKey hotKey) = 0;

    /// Gives that entry one more key without a button; with kNoHotKey, the command of the Enter key.
    virtual void _AddButton(Command code, HotKey hotKey) = 0;

    /// Acts on the toolbar that the selected entry shows.
    virtual void _EnableCmd(Command code, bool enable) = 0;

    /// Sends an event to the selected entry, at once.
    virtual void PostEntryEvent(Command code, std::string_view text = {}) = 0;

    /// Selects an entry as a click would.
    virtual void _CHANGE_NODE(std::string_view name) = 0;

    /// Walk the entries in display order.
    virtual std::optional<std::string> FirstEntryName() = 0;
    virtual std::optional<std::string> NextEntryName() = 0;

    /// The upper right panel, for lists, and the lower one, for the quick view. Each has a layout without margins:
    /// add a widget to it and keep the widget hidden while its entry is not selected.
    [[nodiscard]] virtual QWidget& tablePanel() = 0;
    [[nodiscard]] virtual QWidget& viewPanel() = 0;

    /// The main window, and the place for a menu that the module opens, as of the event being handled.
    [[nodiscard]] virtual ScreenRect windowRect() const = 0;
    [[nodiscard]] virtual ScreenPoint popupPoint() const = 0;

    /// Shows a menu and gives the chosen item's tag.
    virtual std::optional<int> _RunPopupMenu(const PopupMenu& menu, ScreenPoint point) = 0;

    // The status bar. A count of 0, an empty text and a sum of zero clear their panels.
    virtual void _SetSelected(int count) = 0;
    virtual void _SetInformation(const WinText& text) = 0;
    virtual void _SetSumCount(std::string_view sum, int count) = 0;

    /// Announces a drag and forgets the last drop target.
    virtual void SetDragData(Origin origin) = 0;

    /// The entry that accepted the drag last; empty when none did.
    [[nodiscard]] virtual std::string GetDropTarget() const = 0;

    /// The named entry's `query` and `call`; false when the entry or its callback is missing.
    virtual bool QueryEntry(std::string_view name, Origin origin) = 0;
    virtual bool CallEntry(std::string_view name, Origin origin, Transfer transfer, const DocumentWalk& walk) = 0;

    /// True when the command was empty or an exported function was called.
    virtual bool _callXTM(const MenuCommand& command) = 0;

protected:
    ~RegistrationTable() = default;
};

/// The function that mod_plug.ini names. The shell does not use its result.
using ScreenModuleExport = core::Export<bool(RegistrationTable&)>;

// Entries that other libraries know by name.
inline constexpr char kPreparationEntry[] = "WORK";
inline constexpr char kAnswersEntry[] = "CODE";
inline constexpr char kOutgoingArchiveEntry[] = "ARCH_OUT";
inline constexpr char kIncomingArchiveEntry[] = "ARCH_IN";

}  // namespace contracts
