// Services are bound at each call, so that compiling a script or running one without windows loads none of them.

#include "contracts/document_lists.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/tables/table.h"
#include "kernel/data/values/data_container.h"
#include "modules/wxflib5/functions.h"
#include "view/host.h"

namespace wxflib5 {
namespace {

using contracts::Anchor;
using contracts::DocumentList;
using contracts::kDocumentsLibrary;
using core::QolValue;

bool showTable(std::string_view title, core::DTable& table, bool selectMode)
{
    auto* show = core::getFunction(wxf::getMainModule(), wxf::kShowTable);
    return show && show(title, table, selectMode);
}

int callXTM(std::string_view caption, std::string_view file, std::string_view function, std::string_view parameters)
{
    auto* call = core::getFunction(wxf::getMainModule(), wxf::kCallXTM);
    return call ? call(caption, file, function, parameters, {}) : 0;
}

bool generateForm(std::string_view form, core::DataContainer* data, std::string_view textFile)
{
    auto* generate = core::getFunction(kDocumentsLibrary, wxf::kGenerateForm);
    return generate && generate(form, data, textFile);
}

bool viewFile(std::string_view file)
{
    auto* view = core::getFunction(kDocumentsLibrary, wxf::kSystemViewFile);
    if (view)
        view(file);
    return view != nullptr;
}

enum class CallKind { Plain, TakesNumber, GivesNumber, TakesText, GivesText, TextToNumber, NumberToText };

template <class Result, class... Arguments>
Result callAs(void* function, Arguments... arguments)
{
    return reinterpret_cast<Result (*)(Arguments...)>(function)(arguments...);
}

std::string_view orEmpty(const char* text)
{
    return text ? text : "";
}

bool callDLL(std::string_view library, std::string_view name, QolValue& output, CallKind kind,
             const core::VarArgs& inputs)
{
    void* function = core::getFunction(library, name);
    if (!function)
        return false;

    const std::int32_t number = inputs.empty() ? 0 : inputs.front().asLong();
    std::string text = inputs.empty() ? std::string() : inputs.front().asString();
    switch (kind) {
    case CallKind::Plain:
        callAs<void>(function);
        break;
    case CallKind::TakesNumber:
        callAs<void>(function, number);
        break;
    case CallKind::GivesNumber:
        output = callAs<std::int32_t>(function);
        break;
    case CallKind::TakesText:
        callAs<void>(function, text.data());
        break;
    case CallKind::GivesText:
        output = orEmpty(callAs<const char*>(function));
        break;
    case CallKind::TextToNumber:
        output = callAs<std::int32_t>(function, text.data());
        break;
    case CallKind::NumberToText:
        output = orEmpty(callAs<const char*>(function, number));
        break;
    }
    return true;
}

contracts::std_control* currentScreen()
{
    auto* current = core::getFunction(kDocumentsLibrary, contracts::kGetCurrentStd);
    return current ? current() : nullptr;
}

core::DTable* getCurrentTable()
{
    contracts::std_control* screen = currentScreen();
    return screen ? &screen->table() : nullptr;
}

DocumentList* getCurrentView()
{
    contracts::std_control* screen = currentScreen();
    return screen ? &screen->list() : nullptr;
}

std::string getDocPath()
{
    contracts::std_control* screen = currentScreen();
    auto* entries = screen ? core::getFunction(kDocumentsLibrary, contracts::kGetEntry) : nullptr;
    return entries ? entries()->getArchPath(*screen) : std::string();
}

Anchor anchorOf(int place)
{
    return place < 0 ? Anchor::Top : place > 0 ? Anchor::Bottom : Anchor::Focused;
}

}  // namespace

void addBridges(core::ScriptLibrary& library)
{
    library.add("showTable", showTable);
    library.add("callXTM", callXTM);
    library.add("generateForm", generateForm);
    library.add("viewFile", viewFile);
    library.add("getMainModule", [] { return wxf::getMainModule(); });
    library.add("callDLL", callDLL);
}

void addDocumentLists(core::ScriptLibrary& library)
{
    library.add("getCurrentTable", getCurrentTable);
    library.add("getCurrentView", getCurrentView);
    library.add("getDocPath", getDocPath);
    library.add("getTable@viewHandle", [](DocumentList& list) { return &list.getTable(); });
    library.add("getFirstSelected@viewHandle", [](DocumentList& list) { return list.getFirstSelected(); });
    library.add("getNextSelected@viewHandle", [](DocumentList& list) { return list.getNextSelected(); });
    library.add("getRange@viewHandle", [](const DocumentList& list) { return list.getRange(); });
    library.add("newTable@viewHandle", [](DocumentList& list) { list.newTable(); });
    library.add("curTable@viewHandle", [](DocumentList& list, int place) { list.curTable(anchorOf(place)); });
}

}  // namespace wxflib5
