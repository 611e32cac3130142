#pragma once

// What docdesk exports: the lists of the document screens, batch printing and the file viewer. The services that
// the engine itself binds (identifiers, templates, form helpers) are declared with the engine.

#include "account/queue_bases.h"
#include "contracts/screen_module.h"
#include "contracts/table_box.h"
#include "kernel/data/values/system_object.h"
#include "view/outer_services.h"

namespace core {
class SimpleRecord;
}

namespace contracts {

using account::kDocumentsLibrary;

/// The list of one screen: a table box whose rows are the documents of a queue or an archive.
class DocumentList : public virtual TableBox, public core::SystemObject {
public:
    /// A list that is shown starts on its newest document.
    virtual void showList() = 0;
    virtual void hideList() = 0;

    /// Gives the index of the picture for a column that has images, or -1, while the table shows that row.
    virtual void setBitmapFunc(std::function<int(int column, int row)> imageIndex) = 0;

    /// Puts the table back on the focused row, read afresh. False, after reading the page again, when that row has
    /// left the list meanwhile: a command must not fall on its neighbour.
    [[nodiscard]] virtual bool refreshFocused() = 0;

    /// Put the table on each marked document in turn, locked, and take its mark away; without marks, on the focused
    /// one. False at the end.
    virtual bool getFirstSelected() = 0;
    virtual bool getNextSelected() = 0;

    /// Creates a document of the type; kFocusedDocument opens the one in focus.
    virtual void showDialog(int type) = 0;
    static constexpr int kFocusedDocument = -1;

    /// Deletes the current row and then its files, without asking. A failure is shown.
    virtual bool removeRec() = 0;

    /// Has the list's base packed at exit.
    virtual void packQuery() = 0;

protected:
    ~DocumentList() override = default;
};

/// A screen's list with all that goes with it. docdesk owns it; it lasts as long as the shell's table panel.
class std_control {
public:
    [[nodiscard]] virtual DocumentList& list() = 0;

    /// The queue base, shared with every other user of that base.
    [[nodiscard]] virtual core::DTable& table() = 0;

    /// The folder of the documents' files; it follows the archive that is shown.
    [[nodiscard]] virtual std::string folder() const = 0;
    [[nodiscard]] virtual account::QueueBase base() const = 0;

    /// Ends a screen's event callback: does the commands common to all lists and clears the codes that it knows.
    virtual void onCommand(ModuleEvent& event) = 0;

protected:
    ~std_control() = default;
};

struct ListDescription {
    account::QueueBase base{};
    std::string folder;
    Origin side = Origin::Outgoing;  ///< Chooses the archive that documents are moved to.
    std::string menuName;            ///< The user menu is <menuName>.mnu.

    std::function<bool()> beginDrag;  ///< True allows the drag; when empty, rows cannot be dragged.
    std::function<void()> drop;       ///< The drag ended on another control.

    /// The document on which the table stands has been shown or printed.
    std::function<void()> presented;
};

/// A document on which a table stands, or the place that documents are copied to.
struct SelectedDoc {
    core::DTable* table = nullptr;
    std::string folder;
    account::QueueBase base{};
};

struct CopiedFile {
    bool ok = true;
    std::string name;  ///< Without the folder; empty when there was no file to copy.
};

/// The user's import and export scripts.
inline constexpr char kPluginList[] = "plugin.ini";
using PluginRun = std::function<void(core::SimpleRecord& settings)>;

class StdEntryTable {
public:
    [[nodiscard]] virtual StdControlTable& controls() = 0;

    /// Builds a hidden list on the shell's table panel, and leaves its table closed. Null when the base does not open.
    virtual std_control* createStd(RegistrationTable& shell, ListDescription description) = 0;

    /// Shows the list with its quick view and user menu, and makes it current. Open the table and set its row filter
    /// first.
    virtual void activateStd(std_control& screen) = 0;
    virtual void deactivateStd(std_control& screen) = 0;
    virtual void setCurrentStd(std_control& screen) = 0;

    /// Walk the selected documents of the current list. The record is valid until the next step.
    virtual const SelectedDoc* firstSelected() = 0;
    virtual const SelectedDoc* nextSelected() = 0;

    /// Those two steps, as CallEntry takes them.
    [[nodiscard]] virtual DocumentWalk selection() = 0;

    /// Copies or moves documents into the base that the target's tag names, and for an archive into the one that its
    /// name gives. False when there was nothing to take or the base did not open.
    virtual bool copyDocs(const ModuleEntry& target, Transfer transfer, const DocumentWalk& walk) = 0;

    /// Copies or moves one file between the two folders; without `newName` it gets a fresh name.
    virtual CopiedFile copyDocFile(const SelectedDoc& source, const SelectedDoc& target, Transfer transfer,
                                   std::string_view fileName, std::string_view newName = {}) = 0;

    [[nodiscard]] virtual std::string getArchPath(std_control& screen) = 0;

    /// Puts the archive register on the number after "@" in the entry's name; without one, on the working archive.
    virtual bool findArch(std::string_view entryName) = 0;

    /// Points the list at the register's current archive. `direction` is the outgoing or the incoming archive.
    virtual bool setCurArch(std_control& screen, account::QueueBase direction) = 0;

    /// Shows the settings of the plug-in with that ID or, without one, of the user's choice from the section, and runs
    /// it when the user asks for that. True when the settings were confirmed.
    virtual bool offerPlugin(RegistrationTable& shell, std::string_view section, std::string_view id,
                             const PluginRun& run) = 0;

protected:
    ~StdEntryTable() = default;
};

/// Always the same table.
inline constexpr core::Export<StdEntryTable*()> kGetEntry{"_GET_ENTRY"};

/// The list made current last; null before there is one.
inline constexpr core::Export<std_control*()> kGetCurrentStd{"_getCurrentSTD"};

/// Shows or hides the floating window of the screen's quick buttons.
inline constexpr core::Export<void(bool visible)> kVisibleTools{"_VISIBLE_TOOLS"};

// A batch gathers documents, each from a new page, and shows them in one preview when it is stopped.

/// `onCancel` may be empty.
inline constexpr core::Export<bool(std::function<void()> onCancel)> kStartGenerate{"_START_GENERATE"};
inline constexpr core::Export<bool()> kStopGenerate{"_STOP_GENERATE"};

/// Runs a print form over the values, which may be null. `textFile` is the document as plain text, for export.
/// Outside a batch the form gets a preview of its own.
using wxf::kGenerateForm;

/// Prints a text file into the open batch.
inline constexpr core::Export<bool(std::string_view path)> kAddGenFile{"_ADD_GEN_FILE"};

/// Adds a file to the batch's text for export only.
inline constexpr core::Export<bool(std::string_view path)> kAppendGenText{"_APPEND_GEN_TEXT"};

/// A batch of one text file, under the list printout's title.
inline constexpr core::Export<bool(std::string_view path)> kPrintFileForm{"_PRINT_FILE_FORM"};

/// The same under a title of its own (DOS code page): the preview's caption and the print job's name, under which a
/// printout to a file is proposed. A separate name, so that a caller of the one above keeps its signature.
inline constexpr core::Export<bool(std::string_view path, std::string_view title)> kPrintTitledFile{
    "_PRINT_TITLED_FILE"};

/// True once the user has cancelled the print run of the list that printed last.
inline constexpr core::Export<bool()> kPrintCancel{"_PRINT_CANCEL"};

/// Previews a text file with printer commands.
using wxf::kSystemViewFile;

/// Shows a template list without a form; the parameters of its templates object are separated by ";".
inline constexpr core::Export<bool(std::string_view parameters)> kEditShablon{"_editShablonSTD"};

/// One of the sixteen DOS colours; black for any other number.
inline constexpr core::Export<Color(int number)> kDosToRgb{"_DOS_To_RGB"};
inline constexpr core::Export<Color(int red, int green, int blue)> kMakeRgb{"_Make_RGB"};

}  // namespace contracts
