// The library's two entrances: the functions that the view engine draws through, and _ShowForm.

#include "contracts/form_player.h"
#include "formplayer/played_form.h"
#include "platform/os/export_guard.h"
#include "platform/ui/text.h"
#include "shell/controls/exit_check.h"

namespace formdesk {
namespace {

using wxf::ViewState;
using wxf::WXObject;

// The answer of runDialog for a form that has no ControlLink and so no window to run.
constexpr int kModalOk = 1;

// Null when the object holds no control or one of another type, so each callback tests the result
// before using it.
const ControlLink* linkOf(const WXObject& object)
{
    return dynamic_cast<const ControlLink*>(object.control.get());
}

void setView(WXObject& object, const WinText& text, wxf::ViewText meaning)
{
    const ControlLink* link = linkOf(object);
    // A link without a control stands for the window itself: the text becomes its title, and the
    // meaning is dropped.
    if (link && link->control)
        link->window.setView(*link->control, text, meaning);
    else if (link)
        link->window.setWindowTitle(ui::toQString(text));
}

WinText getView(WXObject& object, wxf::ListRow row)
{
    const ControlLink* link = linkOf(object);
    if (!link)
        return {};
    return link->control ? link->control->getView(row) : ui::toWin(link->window.windowTitle());
}

void stateView(WXObject& object, ViewState mask, bool state)
{
    // Hiding the window itself would end the view without the engine's knowledge.
    const ControlLink* link = linkOf(object);
    if (!link || !link->control)
        return;
    QWidget& widget = link->control->widget();
    if (includes(mask, ViewState::Hide))
        widget.setHidden(state);
    if (includes(mask, ViewState::Enable))
        widget.setEnabled(state);
    // Lock comes after Enable so that it wins: a mask of both with state true first enables a data
    // control, then disables it. With state false Lock does nothing, and here only Enable brings
    // the control back.
    if (includes(mask, ViewState::Lock) && state && object.kind == wxf::ObjectKind::Data)
        widget.setEnabled(false);
    // Tested last, against the state just set. isVisibleTo also holds while the window is not yet
    // shown, where isVisible would be false.
    if (includes(mask, ViewState::Focus) && state && widget.isEnabled() && widget.isVisibleTo(&link->window))
        controls::focusUnchecked(widget);
}

bool checkView(WXObject& object)
{
    const ControlLink* link = linkOf(object);
    // Only a data object with a control can fail; anything else passes unchecked.
    return !link || !link->control || object.kind != wxf::ObjectKind::Data || link->window.checkView(*link->control);
}

std::unique_ptr<wxf::WXF> loadResource(std::string_view fileName)
{
    std::unique_ptr<TfmGen> window = TfmGen::load(fileName);
    // A failed load is passed on as null; otherwise PlayedForm takes over the window.
    return window ? std::make_unique<PlayedForm>(std::move(window)) : nullptr;
}

int runDialog(wxf::WXDialog& dialog)
{
    const ControlLink* link = linkOf(dialog.formObject);
    if (!link)
        return kModalOk;
    link->window.setCurrentForm(dialog.owner);
    return link->window.run();
}

void closeDialog(wxf::WXDialog& dialog)
{
    if (const ControlLink* link = linkOf(dialog.formObject))
        link->window.requestClose();
}

// The library is loaded before there is an application object, so nothing here may touch Qt.
[[gnu::constructor]] void installCallbacks()
{
    wxf::wxfSetWXFFunctions({setView, getView, stateView, checkView, loadResource, runDialog, closeDialog});
}

}  // namespace

EXPORTED bool _ShowForm(std::string_view fileName, QWidget* owner)
{
    return platform::guardExport(false, [&] { return TfmGen::showModeless(fileName, owner); });
}
CHECK_EXPORT(contracts::kShowForm, _ShowForm);

}  // namespace formdesk
