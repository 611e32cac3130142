#include "kernel/data/taskfile/simple_task.h"
#include "kernel/data/text/line_param.h"
#include "modules/wxflib5/functions.h"
#include "view/controls.h"
#include "view/field_references.h"
#include "view/session.h"

namespace wxflib5 {
namespace {

using core::ConstAnyOut;
using core::QolValue;

std::string currentValue(std::string_view reference)
{
    return wxf::getField(wxf::getWXF_Task(), wxf::getWXF_Section(), reference).value_or("");
}

void setCurrentValue(std::string_view reference, std::string_view text)
{
    wxf::setField(wxf::getWXF_Task(), wxf::getWXF_Record(), reference, text);
}

/// The line is "target,source"; the target is a control or, failing that, a field.
void assignParam(std::string_view line)
{
    const std::string target = core::getLineParam(line, 0, ",");
    const std::string text = currentValue(core::getLineRest(line, 1, ","));
    if (wxf::WXObject* object = wxf::findWXObject(target))
        wxf::wxfSetView(*object, text, wxf::ViewText::Value);
    else
        setCurrentValue(target, text);
}

void getFieldSpec(core::SimpleTask* task, core::SimpleSection* section, std::string_view reference, ConstAnyOut& value)
{
    value = wxf::getField(task, section, reference).value_or("");
}

void setFieldSpec(core::SimpleTask* task, core::SimpleRecord* record, std::string_view reference, ConstAnyOut& value)
{
    if (std::string stored; wxf::setField(task, record, reference, value.asString(), &stored))
        value = stored;
}

}  // namespace

void addViewData(core::ScriptLibrary& library)
{
    library.add("wxfGetData", [](std::string_view reference, QolValue& value) { value = currentValue(reference); });
    library.add("wxfSetData", [](std::string_view reference, const QolValue& value) {
        setCurrentValue(reference, value.asString());
    });
    library.add("wxfAssignParam", assignParam);
    library.add("wxfCurTask", wxf::getWXF_Task);
    library.add("wxfCurSection", wxf::getWXF_Section);
    library.add("wxfCurRecord", wxf::getWXF_Record);
    library.add("getFieldSpec", getFieldSpec);
    library.add("setFieldSpec", setFieldSpec);
}

}  // namespace wxflib5
