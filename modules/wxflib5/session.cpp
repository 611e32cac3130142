#include "view/session.h"

#include "kernel/data/taskfile/simple_task.h"
#include "modules/wxflib5/functions.h"
#include "view/counters.h"
#include "view/messages.h"
#include "view/templates.h"
#include "view/views.h"

namespace wxflib5 {
namespace {

using core::VarArgs;

constexpr std::pair<std::string_view, wxf::ButtonFunction*> kButtonFunctions[] = {
    {"wxfCancel", wxf::closeFunc},      {"wxfClose", wxf::closeFunc},       {"wxfGetRecord", wxf::getFunc},
    {"wxfFirst", wxf::firstFunc},       {"wxfNext", wxf::nextFunc},         {"wxfPrev", wxf::prevFunc},
    {"wxfLast", wxf::lastFunc},         {"wxfSave", wxf::saveFunc0},        {"wxfSaveFantom", wxf::saveFunc3},
    {"wxfSaveOnly", wxf::saveFuncOnly}, {"wxfNew", wxf::newFunc},           {"wxfDelete", wxf::deleteFunc},
    {"wxfPrint", wxf::printFunc},       {"wxfSetNewFlag", wxf::setNewFlag},
};

/// Scripts write "0" for a name that they leave out.
std::string_view givenName(std::string_view name)
{
    return name == "0" ? std::string_view() : name;
}

wxf::ShowResult viewDialog(core::SimpleTask& task, std::string_view section, std::string_view form,
                           std::string_view script)
{
    const wxf::EditingScope editing(true);
    return wxf::viewDialog(task, givenName(section), givenName(form), givenName(script));
}

int storePageAsTemplate()
{
    const wxf::WXF* form = wxf::getWXF();
    return form && form->currentDialog ? wxf::setShablonFunc(form->currentDialog->templates.get()) : 0;
}

}  // namespace

void addMessageBoxes(core::ScriptLibrary& library)
{
    library.add("errorBox", [](const VarArgs& parts) { wxf::wxfErrorMessage(parts.joined()); });
    library.add("messageBox", [](const VarArgs& parts) { wxf::wxfShowMessage(parts.joined()); });
    library.add("answerBox", [](const VarArgs& parts) { return wxf::wxfAnswerMessage(parts.joined()); });
    library.add("showMessage", [](const VarArgs& parts) { wxf::wxfOpenMessage(parts.joined()); });
    library.add("hideMessage", wxf::wxfCloseMessage);
}

void addSession(core::ScriptLibrary& library)
{
    for (const auto& [name, function] : kButtonFunctions)
        library.add(name, [press = function] { return press(nullptr); });
    library.add("wxfViewDialog", viewDialog);
    library.add("wxfCallDialog", wxf::callDialog);
    library.add("getExitWXF", wxf::getExitWXF);
    library.add("setExitWXF", [](int code) { wxf::setExitWXF(code); });
    library.add("wxfSetRecord", [](bool unchecked) { return unchecked ? wxf::setAsFunc() : wxf::setFunc(); });
    library.add("wxfSelectRecord", wxf::selectRecord);
    library.add("wxfClearSharedValue", [](std::string_view counter) {
        wxf::clearSharedValue(counter);
        return 0;
    });
}

void addTemplates(core::ScriptLibrary& library)
{
    using core::SimpleRecord;
    using wxf::WXObject;

    library.add("wxfGetShablon", [] { return wxf::getShablonFunc(); });
    library.add("wxfSetShablon", storePageAsTemplate);
    library.add("wxfGetShablonObj", wxf::getShablonFunc);
    library.add("wxfSetShablonObj", wxf::setShablonFunc);
    library.add("wxfFindShablon", [](WXObject& object, SimpleRecord& key) { return wxf::findShablon(&object, &key); });
    library.add("wxfUpdateShablon",
                [](WXObject& object, SimpleRecord& record) { return wxf::updateShablon(&object, &record); });
}

}  // namespace wxflib5
