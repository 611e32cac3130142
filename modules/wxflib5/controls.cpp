#include "view/controls.h"

#include "kernel/data/taskfile/simple_section.h"
#include "kernel/data/values/characters.h"
#include "modules/wxflib5/functions.h"
#include "view/list_fields.h"
#include "view/session.h"

namespace wxflib5 {
namespace {

using core::QolValue;
using wxf::ViewState;
using wxf::WXObject;

/// Makes a formatted input field take the rest of the text as its filter.
constexpr char kFilterCommand = '\1';

void setState(WXObject& object, ViewState mask, bool state)
{
    if (object.control)
        wxf::wxfStateView(object, mask, state);
}

void setText(WXObject& object, std::string_view text)
{
    if (object.control)
        wxf::wxfSetView(object, text);
}

std::string textOf(WXObject& object)
{
    return object.control ? wxf::wxfGetView(object) : std::string();
}

std::string parameterOf(const WXObject& object, int index)
{
    return index >= 0 && index < std::ssize(object.params) ? object.params[index] : std::string();
}

}  // namespace

void addControls(core::ScriptLibrary& library)
{
    library.add("getWXObject", wxf::findWXObject);
    library.add("getName@WXObject", [](const WXObject& object) { return object.name; });
    library.add("show@WXObject", [](WXObject& object, bool shown) { setState(object, ViewState::Hide, !shown); });
    library.add("enable@WXObject", [](WXObject& object, bool on) { setState(object, ViewState::Enable, on); });
    library.add("lock@WXObject", [](WXObject& object, bool locked) { setState(object, ViewState::Lock, locked); });
    library.add("select@WXObject", [](WXObject& object) { setState(object, ViewState::Focus, true); });
    library.add("asInt@WXObject", [](WXObject& object) -> int { return core::leadingNumber(textOf(object)); });
    library.add("asString@WXObject", textOf);
    library.add("set@WXObject", [](WXObject& object, const QolValue& value) { setText(object, value.asString()); });
    library.add("getParamCount@WXObject", [](const WXObject& object) -> int { return std::ssize(object.params); });
    library.add("getParam@WXObject", parameterOf);
    library.add("filter@WXObject",
                [](WXObject& object, const QolValue& filter) { setText(object, kFilterCommand + filter.asString()); });
}

void addListFields(core::ScriptLibrary& library)
{
    library.add("wxfGetListFields", wxf::getListFields);
    library.add("wxfAddListFields", wxf::addListFields);
    library.add("wxfUpdateListFields", wxf::updateListFields);
    library.add("wxfDeleteListFields", wxf::deleteListFields);
    library.add("wxfLoadListFields", wxf::loadListFields);
    library.add("wxfSaveListFields", wxf::saveListFields);
    library.add("wxfLoadListRecords", wxf::loadListRecords);
    library.add("wxfSaveListRecords", wxf::saveListRecords);
}

}  // namespace wxflib5
