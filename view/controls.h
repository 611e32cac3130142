#pragma once

// The engine's only way to the screen: the form player's seven functions, and wrappers that speak the DOS code page.

#include "platform/os/encoding.h"
#include "view/form.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace wxf {

/// A formatted input field takes a text that begins with '#' or byte 1 as a command, unless it is said to be a Value.
/// Other controls make no difference.
enum class ViewText { ValueOrCommand, Value };

/// Which row a list control gives. Other controls ignore it.
enum class ListRow { Current = -1, First = 0, Next = 1 };

/// What a state of true does to a control. Several may be joined with |; they apply as Hide, Enable, Lock, Focus.
enum class ViewState : unsigned {
    Hide = 1,    ///< false shows it
    Lock = 2,    ///< disables a data control; false does nothing
    Enable = 4,  ///< false disables it
    Focus = 8,   ///< if it is visible and enabled; false does nothing
};

constexpr ViewState operator|(ViewState left, ViewState right)
{
    return ViewState{static_cast<unsigned>(left) | static_cast<unsigned>(right)};
}

constexpr bool includes(ViewState mask, ViewState bit)
{
    return (static_cast<unsigned>(mask) & static_cast<unsigned>(bit)) != 0;
}

/// Any of them may be empty. Line breaks are CR LF.
struct WxfViewFunctions {
    std::function<void(WXObject&, const WinText& text, ViewText meaning)> setView;

    /// A character that the code page lacks comes as byte 0x7F, so that the user is warned of its loss.
    std::function<WinText(WXObject&, ListRow row)> getView;

    std::function<void(WXObject&, ViewState mask, bool state)> stateView;

    /// Runs the control's release command; false when it refuses the value.
    std::function<bool(WXObject&)> checkView;

    /// Null, or an exception, when the file is no form.
    std::function<std::unique_ptr<WXF>(std::string_view fileName)> loadResource;

    /// Shows the page modally and returns its modal result. Whenever the window is about to close, the player calls
    /// cancelWXF and keeps it open if that gives 0. A sub-dialog may be run many times.
    std::function<int(WXDialog&)> runDialog;

    /// Only asks for the window to close: cancelWXF must not run before the current handler has returned.
    std::function<void(WXDialog&)> closeDialog;
};

void wxfSetWXFFunctions(WxfViewFunctions functions);

// In the engine's texts a line break is the two characters \ and n.
void wxfSetView(WXObject& object, std::string_view text, ViewText meaning = ViewText::ValueOrCommand);
[[nodiscard]] std::string wxfGetView(WXObject& object, ListRow row = ListRow::Current);

void wxfStateView(WXObject& object, ViewState mask, bool state);

/// False without a form player.
[[nodiscard]] bool wxfCheckView(WXObject& object);

/// Null unless the file holds a form with at least one page.
[[nodiscard]] std::unique_ptr<WXF> wxfLoadResource(std::string_view fileName);

/// -1 without a form player.
int wxfRunDialog(WXDialog& dialog);

void wxfCloseDialog(WXDialog& dialog);

}  // namespace wxf
