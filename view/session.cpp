#include "view/session.h"

#include "kernel/data/binding/binding.h"
#include "kernel/data/taskfile/simple_section.h"
#include "kernel/data/values/characters.h"
#include "kernel/data/values/var_list.h"
#include "kernel/script/script_engine.h"
#include "platform/os/export_guard.h"
#include "view/controls.h"
#include "view/messages.h"
#include "view/outer_services.h"
#include "view/page.h"

#include <utility>

namespace wxf {
namespace {

/// The one thing that an inner view leaves behind for the outer one.
int exitCode = kExitSaved;

/// While one function of the view's script runs, no other is started.
class CommandGuard {
public:
    CommandGuard() { engine().commandRunning = true; }
    ~CommandGuard() { engine().commandRunning = false; }
    CommandGuard(const CommandGuard&) = delete;
    CommandGuard& operator=(const CommandGuard&) = delete;
};

core::QOL_Program* idleScript()
{
    const WXF* form = getWXF();
    return form && !isCommandRunning() ? form->script : nullptr;
}

int runFunction(core::QOL_Program* script, std::string_view function, WXObject* object, ViewEvent event)
{
    core::VarList arguments;
    arguments.add(object);
    arguments.add(static_cast<int>(event));
    core::DField result(core::FT_SHORT);
    result = 1;

    const CommandGuard guard;
    if (core::_runProgram(script, function, &result, &arguments))
        return result.asInt();
    if (core::_programStatus(script) == core::ProgramStatus::NoFunction)
        return 1;
    wxfErrorMessage(core::_getRunError(script));
    return 0;
}

bool runPageCommand(std::string_view name)
{
    setAsFunc();
    const bool opened = callDialog(name);
    if (opened)
        getFunc();
    return opened;
}

template <class Action>
int onRecord(Action action)
{
    Page* page = pageWithRecord();
    return page && std::invoke(action, *page);
}

int saveAs(SaveMode mode)
{
    return onRecord([mode](Page& page) { return page.save(mode); });
}

template <class Items>
auto* named(const Items& items, std::string_view name)
{
    const auto found = std::ranges::find_if(items, [&](const auto& item) { return item->name == name; });
    return found == items.end() ? nullptr : found->get();
}

}  // namespace

WXF* getWXF()
{
    return engine().page ? engine().page->dialog().owner : nullptr;
}

void setWXF_Task(core::SimpleTask* task, core::SimpleSection* section, core::SimpleRecord* record)
{
    engine().task = task;
    engine().section = section;
    engine().record = record;
}

core::SimpleTask* getWXF_Task()
{
    return engine().task;
}

core::SimpleSection* getWXF_Section()
{
    return engine().section;
}

core::SimpleRecord* getWXF_Record()
{
    return engine().record;
}

int getExitWXF()
{
    return exitCode;
}

int setExitWXF(int code)
{
    return exitCode = code;
}

void enableChange()
{
    setChange(true);
}

void disableChange()
{
    setChange(false);
}

bool isEditing()
{
    return engine().editing;
}

bool setChange(bool editing)
{
    return std::exchange(engine().editing, editing);
}

bool selectRecord(int index)
{
    return onRecord([index](Page& page) { return page.moveTo(index); });
}

bool callDialog(std::string_view name)
{
    return engine().page && engine().page->runSubDialog(name);
}

WXObject* findWXObject(std::string_view name)
{
    if (!engine().page)
        return nullptr;
    // A control's own name may hold a colon too, as "*SetPlat:INN" does.
    const std::size_t colon = name.find(':');
    if (colon != std::string_view::npos) {
        if (const WXDialog* page = named(getWXF()->dialogs, name.substr(0, colon))) {
            if (WXObject* object = named(page->objects, name.substr(colon + 1)))
                return object;
        }
    }
    return named(engine().page->dialog().objects, name);
}

WXObject* findWXParent(WXObject* object)
{
    constexpr int kLongestChain = 64;  // links may form a ring
    for (int links = 0; object && links < kLongestChain; ++links) {
        if (object->params.size() != 1 || !object->params.front().starts_with('#'))
            return object;
        object = findWXObject(object->params.front().substr(1));
    }
    return nullptr;
}

int wxfCommand(WXObject* object, std::string_view command, ViewEvent event)
{
    if (command.starts_with('*'))
        return runPageCommand(command.substr(1));
    core::QOL_Program* script = idleScript();
    return script && !command.empty() ? runFunction(script, command, object, event) : 1;
}

bool isCommandRunning()
{
    return engine().commandRunning;
}

bool wxfLoadList(WXObject& object, std::string_view entry, std::vector<WinText>& lines)
{
    core::QOL_Program* script = idleScript();
    if (!script || entry.empty())
        return true;
    auto* makeList = core::getFunction(account::kDocumentsLibrary, kMakeWXFList);
    const CommandGuard guard;
    return makeList && makeList(object, entry, *script, lines);
}

EXPORTED int getFunc(WXObject*)
{
    return platform::guardExport(0, [&] {
        return onRecord([](Page& page) {
            page.showRecord();
            return true;
        });
    });
}

EXPORTED int setFunc(WXObject*)
{
    return platform::guardExport(
        0, [&] { return onRecord([](Page& page) { return page.takeValues(Page::Checks::On); }); });
}

EXPORTED int setAsFunc(WXObject*)
{
    return platform::guardExport(
        0, [&] { return onRecord([](Page& page) { return page.takeValues(Page::Checks::Off); }); });
}

EXPORTED int firstFunc(WXObject*)
{
    return platform::guardExport(0, [&] { return selectRecord(0); });
}

EXPORTED int nextFunc(WXObject*)
{
    return platform::guardExport(
        0, [&] { return onRecord([](Page& page) { return page.moveTo(page.recordIndex() + 1); }); });
}

EXPORTED int prevFunc(WXObject*)
{
    return platform::guardExport(
        0, [&] { return onRecord([](Page& page) { return page.moveTo(page.recordIndex() - 1); }); });
}

EXPORTED int lastFunc(WXObject*)
{
    return platform::guardExport(
        0, [&] { return onRecord([](Page& page) { return page.moveTo(page.dialog().section->getCount() - 1); }); });
}

EXPORTED int newFunc(WXObject*)
{
    return platform::guardExport(0, [&] { return onRecord(&Page::addRecord); });
}

EXPORTED int deleteFunc(WXObject*)
{
    return platform::guardExport(0, [&] { return onRecord(&Page::deleteRecord); });
}

EXPORTED int saveFunc(WXObject*)
{
    return platform::guardExport(0, [&] { return saveAs(SaveMode::Checked); });
}

EXPORTED int saveFunc0(WXObject*)
{
    return platform::guardExport(0, [&] { return saveAs(SaveMode::AsItIs); });
}

EXPORTED int saveFuncOnly(WXObject*)
{
    return platform::guardExport(0, [&] { return saveAs(SaveMode::StayOpen); });
}

EXPORTED int saveFunc3(WXObject*)
{
    return platform::guardExport(0, [&] { return saveAs(SaveMode::Unqueued); });
}

EXPORTED int exitFunc(WXObject* button)
{
    return platform::guardExport(0, [&] {
        const int saved = saveFunc();
        if (saved && button && !button->params.empty())
            setExitWXF(core::leadingNumber(button->params.front()));
        return saved;
    });
}

EXPORTED int printFunc(WXObject*)
{
    return platform::guardExport(0, [&] { return onRecord(&Page::print); });
}

EXPORTED int closeFunc(WXObject*)
{
    return platform::guardExport(0, [&] {
        if (engine().page)
            wxfCloseDialog(engine().page->dialog());
        return engine().page != nullptr;
    });
}

EXPORTED int setNewFlag(WXObject*)
{
    return platform::guardExport(0, [&] {
        if (engine().page)
            engine().page->markNewRecord();
        return engine().page != nullptr;
    });
}

EXPORTED int fileSelectFunc(WXObject* button)
{
    return platform::guardExport(0, [&] {
        auto* select = core::getFunction(account::kDocumentsLibrary, kWxfFileSelect);
        return select && button && select(*button);
    });
}

EXPORTED int cancelWXF(WXObject*)
{
    return platform::guardExport(0, [&] { return !engine().page || engine().page->cancel(); });
}

}  // namespace wxf
