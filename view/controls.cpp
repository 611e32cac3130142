#include "view/controls.h"

namespace wxf {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kEscapedLineBreak = "\\n";

WxfViewFunctions& player()
{
    static WxfViewFunctions functions;
    return functions;
}

std::string replaced(std::string text, std::string_view from, std::string_view to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

void wxfSetWXFFunctions(WxfViewFunctions functions)
{
    player() = std::move(functions);
}

void wxfSetView(WXObject& object, std::string_view text, ViewText meaning)
{
    if (player().setView)
        player().setView(object, DOS2WIN(replaced(std::string(text), kEscapedLineBreak, kLineBreak)), meaning);
}

std::string wxfGetView(WXObject& object, ListRow row)
{
    if (!player().getView)
        return {};
    return replaced(WIN2DOS(player().getView(object, row)), kLineBreak, kEscapedLineBreak);
}

void wxfStateView(WXObject& object, ViewState mask, bool state)
{
    if (player().stateView)
        player().stateView(object, mask, state);
}

bool wxfCheckView(WXObject& object)
{
    return player().checkView && player().checkView(object);
}

std::unique_ptr<WXF> wxfLoadResource(std::string_view fileName)
{
    if (!player().loadResource)
        return nullptr;
    try {
        auto form = player().loadResource(fileName);
        return form && !form->dialogs.empty() ? std::move(form) : nullptr;
    } catch (...) {
        return nullptr;
    }
}

int wxfRunDialog(WXDialog& dialog)
{
    return player().runDialog ? player().runDialog(dialog) : -1;
}

void wxfCloseDialog(WXDialog& dialog)
{
    if (player().closeDialog)
        player().closeDialog(dialog);
}

}  // namespace wxf
