#pragma once

// The view that is on screen. With none open, every function here does nothing and gives 0, false or null,
// except that wxfCommand and cancelWXF give 1.

#include "kernel/data/binding/export.h"
#include "platform/os/encoding.h"
#include "view/form.h"

#include <string_view>
#include <vector>

namespace wxf {

[[nodiscard]] WXF* getWXF();

/// What field references in scripts are read against. These work without a view too, as in printing.
void setWXF_Task(core::SimpleTask* task, core::SimpleSection* section, core::SimpleRecord* record);
[[nodiscard]] core::SimpleTask* getWXF_Task();
[[nodiscard]] core::SimpleSection* getWXF_Section();
[[nodiscard]] core::SimpleRecord* getWXF_Record();

inline constexpr int kExitSaved = 0;
inline constexpr int kExitCancelled = -1;

/// How the last view ended: one of the two above, or the parameter of its exitFunc button.
[[nodiscard]] int getExitWXF();
int setExitWXF(int code);

/// The editing switch: while it is off, views open read-only. A view leaves it as it found it.
void enableChange();
void disableChange();
[[nodiscard]] bool isEditing();

/// Returns the previous position of the switch.
bool setChange(bool editing);

/// Sets the editing switch for a scope.
class EditingScope {
public:
    explicit EditingScope(bool editing) : previous_(setChange(editing)) {}
    ~EditingScope() { setChange(previous_); }
    EditingScope(const EditingScope&) = delete;
    EditingScope& operator=(const EditingScope&) = delete;

private:
    bool previous_;
};

enum class SaveMode {
    AsItIs = 0,    ///< the record as it is, without the controls' values
    Checked = 1,   ///< takes and checks the controls' values first
    StayOpen = 2,  ///< as it is, and the page stays open
    Unqueued = 3,  ///< as it is, without a queue row
};

/// Moves to a record, from 0; past the last one, offers to add one.
bool selectRecord(int index);

/// Runs another page of the current form.
bool callDialog(std::string_view name);

/// By "control", or by "page:control".
[[nodiscard]] WXObject* findWXObject(std::string_view name);

/// Follows the links of objects whose only parameter is "#name"; null when one is broken.
[[nodiscard]] WXObject* findWXParent(WXObject* object);

enum class ViewEvent { Button = 1, Open = 2, NewRecord = 3, Show = 4, Close = 5, Change = 7, Release = 8 };

/// Runs a function of the view's script, or the page "*name". Gives 1 when there is nothing to run or a command is
/// running already; for Release, 0 refuses the value.
int wxfCommand(WXObject* object, std::string_view command, ViewEvent event);

/// Whether a function of the view's script is at work, as it is behind a page that it opened.
[[nodiscard]] bool isCommandRunning();

/// Appends the lines "name=value" that the script's entry gives for a combo box. True, and no lines, when there is
/// nothing to run or a command is running already.
bool wxfLoadList(WXObject& object, std::string_view entry, std::vector<WinText>& lines);

/// What a form's button calls by name, with its own object; the result is 1 or 0. Null does where it is not needed.
using ButtonFunction = int(WXObject*);

EXPORTED int getFunc(WXObject* = nullptr);    ///< record to controls
EXPORTED int setFunc(WXObject* = nullptr);    ///< controls to record, with checks
EXPORTED int setAsFunc(WXObject* = nullptr);  ///< controls to record, without
EXPORTED int firstFunc(WXObject* = nullptr);
EXPORTED int nextFunc(WXObject* = nullptr);
EXPORTED int prevFunc(WXObject* = nullptr);
EXPORTED int lastFunc(WXObject* = nullptr);
EXPORTED int newFunc(WXObject* = nullptr);
EXPORTED int deleteFunc(WXObject* = nullptr);
EXPORTED int saveFunc(WXObject* = nullptr);      ///< SaveMode::Checked
EXPORTED int saveFunc0(WXObject* = nullptr);     ///< SaveMode::AsItIs
EXPORTED int saveFuncOnly(WXObject* = nullptr);  ///< SaveMode::StayOpen
EXPORTED int saveFunc3(WXObject* = nullptr);     ///< SaveMode::Unqueued
EXPORTED int exitFunc(WXObject* button);         ///< saveFunc, with the first parameter as the exit code
EXPORTED int printFunc(WXObject* = nullptr);
EXPORTED int closeFunc(WXObject* = nullptr);
EXPORTED int setNewFlag(WXObject* = nullptr);
EXPORTED int fileSelectFunc(WXObject* button);

/// The form player calls it when the window is about to close; 0 when the user chose to stay.
EXPORTED int cancelWXF(WXObject* = nullptr);

}  // namespace wxf
