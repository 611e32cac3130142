#include "view/page.h"

#include "account/document_types.h"
#include "account/user.h"
#include "kernel/data/binding/binding.h"
#include "kernel/data/io/share.h"
#include "kernel/data/taskfile/task_ini.h"
#include "kernel/data/values/characters.h"
#include "platform/os/format_text.h"
#include "view/controls.h"
#include "view/field_references.h"
#include "view/messages.h"
#include "view/open_document.h"
#include "view/views.h"

#include <utility>

namespace wxf {
namespace {

constexpr std::string_view kCountName = "WXF_Count";
constexpr std::string_view kNumberName = "WXF_Current";
constexpr std::string_view kForwardedPrefix = "-> ";

bool isPrintable(unsigned char character)
{
    return (character >= 32 && character <= 126) || (character >= 128 && character <= 175) ||
           (character >= 224 && character <= 241);
}

std::string printableValueOf(WXObject& control)
{
    std::string value = wxfGetView(control);
    if (!std::ranges::all_of(value, isPrintable)) {
        std::ranges::replace_if(value, std::not_fn(isPrintable), ' ');
        wxfWinErrorMessage("В введенном тексте обнаружены недопустимые символы.\n Выполнена их замена"_win);
    }
    return value;
}

void addFilledRecord(core::SimpleTask& task, core::SimpleSection& section, const WXInit& init)
{
    core::SimpleRecord& record = section.add();
    for (const auto& [name, reference] : init.items) {
        if (const auto value = getField(&task, &section, reference))
            record.add(name, *value);
    }
}

/// Sets each counter that numbers the record back to the record's number plus the step.
void rewindCounters(const WXInit& init, const core::SimpleRecord& record, int step)
{
    // With other workstations drawing at the same time, a lowered counter would give them numbers that are in use.
    if (core::getShareMode())
        return;
    for (const auto& [name, reference] : init.items) {
        if (const auto counter = CounterReference::parse(reference))
            rewindCounter(record.getStrField(counter->noteField(), counter->name),
                          std::max(record.asInt(name), 0) + step);
    }
}

}  // namespace

Page::Page(View& view, WXDialog& dialog, std::string_view comment) : view_(view), dialog_(dialog), comment_(comment) {}

bool Page::run()
{
    outer_ = std::exchange(engine().page, this);
    WXDialog* outerDialog = std::exchange(dialog_.owner->currentDialog, &dialog_);

    const bool opened = open();
    if (opened)
        wxfRunDialog(dialog_);
    if (state_ != State::Closed) {
        // No window asked to close, so there is nobody left to ask about the changes.
        dialog_.changed = false;
        cancel();
    }

    dialog_.task = nullptr;
    dialog_.section = nullptr;
    dialog_.record = nullptr;
    dialog_.owner->currentDialog = outerDialog;
    engine().page = outer_;
    return opened;
}

bool Page::open()
{
    core::SimpleTask& task = view_.task;
    const auto* file = dynamic_cast<const core::TaskINI*>(&task);
    taskWasModified_ = file && file->isModified();
    dialog_.task = &task;
    dialog_.changed = false;
    setExitWXF(kExitSaved);
    commentControl_ = findWXObject(kCommentName);
    countControl_ = findWXObject(kCountName);
    numberControl_ = findWXObject(kNumberName);

    if (ownDocument())
        lockRow();
    setWXF_Task(&task, nullptr, nullptr);
    if (!engine().editing) {
        for (const auto& object : dialog_.objects)
            wxfStateView(*object, ViewState::Enable, false);
    }
    wxfCommand(nullptr, dialog_.onOpen, ViewEvent::Open);
    if (auto* addInit = ownDocument() ? core::getFunction(view_.library, kAddInit) : nullptr)
        addInit(view_.type, task, 0, dialog_.formObject);

    if (task.section(dialog_.name).empty())
        makeRecords(Lists::Missing);
    mainSection_ = task.get(dialog_.owner->mainDialog().name);
    core::SimpleSection* section = task.get(dialog_.name);
    if (!mainSection_ || !section || section->empty()) {
        wxfErrorMessage("Ошибка в файле ресурса"_dos);
        return false;
    }
    dialog_.section = section;
    dialog_.changed = false;
    setWXF(dialog_.owner, mainSection_);

    makeCurrent(ownDocument() ? 0 : mainSection_->currentIndex());
    showRecord();
    if (newRecord_)
        wxfCommand(nullptr, dialog_.onNew, ViewEvent::NewRecord);
    return true;
}

void Page::lockRow() const
{
    if (engine().editing && !view_.document->lockRow()) {
        engine().editing = false;
        wxfErrorMessage("Документ редактируется другим пользователем"_dos);
    }
}

void Page::relock() const
{
    if (view_.document && state_ == State::Open)
        lockRow();
}

void Page::makeRecords(Lists lists)
{
    core::SimpleTask& task = view_.task;
    for (const WXInit& init : dialog_.owner->inits) {
        core::SimpleSection& section = task.add(init.name);
        if (section.empty()) {
            // A linked section needs a record beside each of the main section's.
            const int wanted = init.multiRecord ? task.section(dialog_.owner->mainDialog().name).getCount() : 1;
            do
                addFilledRecord(task, section, init);
            while (section.getCount() < wanted);
        } else if (init.multiRecord && lists == Lists::MultiRecord) {
            addFilledRecord(task, section, init);
        }
    }
    markNewRecord();
    dialog_.changed = true;
}

int Page::recordIndex() const
{
    // The section's cursor will not do: scripts move it as they walk the records.
    core::SimpleSection& section = *dialog_.section;
    if (section.get() == dialog_.record)
        return section.currentIndex();
    for (int index = 0; index < section.getCount(); ++index) {
        if (section.at(index) == dialog_.record)
            return index;
    }
    return section.currentIndex();
}

void Page::makeCurrent(int index)
{
    core::SimpleSection& section = *dialog_.section;
    section.goTo(std::max(std::min(index, section.getCount() - 1), 0));
    view_.task.get(dialog_.name);
    dialog_.record = section.get();
    setWXF_Task(&view_.task, &section, dialog_.record);
}

bool Page::showsField(const WXObject& object) const
{
    return object.control && object.kind == ObjectKind::Data && &object != countControl_ && &object != numberControl_;
}

void Page::showRecord()
{
    const bool changed = dialog_.changed;
    const int index = recordIndex();
    for (const auto& object : dialog_.objects) {
        if (!showsField(*object))
            continue;
        makeCurrent(index);
        const std::string value = object.get() == commentControl_
                                      ? comment_
                                      : getField(&view_.task, dialog_.section, object->name).value_or("");
        wxfSetView(*object, value, ViewText::Value);
    }
    if (countControl_)
        wxfSetView(*countControl_, std::to_string(dialog_.section->getCount()));
    if (numberControl_)
        wxfSetView(*numberControl_, std::to_string(index + 1));
    wxfCommand(nullptr, dialog_.onShow, ViewEvent::Show);
    dialog_.changed = changed;
}

void Page::setTaskModified(bool modified) const
{
    // A document is written by save() alone, never by its task.
    auto* file = dynamic_cast<core::TaskINI*>(&view_.task);
    if (file && !view_.document && engine().editing)
        file->setModified(modified);
}

bool Page::takeValues(Checks checks)
{
    setTaskModified(true);
    const int index = recordIndex();
    for (const auto& object : dialog_.objects) {
        if (!showsField(*object) || object->name.empty())
            continue;
        if (object.get() == commentControl_) {
            comment_ = wxfGetView(*object);
            continue;
        }
        const std::string value = printableValueOf(*object);
        makeCurrent(index);
        setField(&view_.task, dialog_.record, object->name, value);
        if (checks == Checks::On && !wxfCheckView(*object)) {
            wxfStateView(*object, ViewState::Focus, true);
            return false;
        }
    }
    return true;
}

bool Page::moveTo(int index)
{
    // Who only looks cannot mend a value, and must not be held on its record for ever.
    if (!takeValues(engine().editing ? Checks::On : Checks::Off) || index < 0)
        return false;
    if (index >= dialog_.section->getCount())
        return addRecord();
    makeCurrent(index);
    showRecord();
    return true;
}

bool Page::addRecord()
{
    if (!engine().editing || !takeValues(Checks::On) || wxfAnswerMessage("Добавить новый документ?"_dos) != 1)
        return false;
    makeRecords(Lists::MultiRecord);
    makeCurrent(dialog_.section->currentIndex());
    showRecord();
    wxfCommand(nullptr, dialog_.onNew, ViewEvent::NewRecord);
    moveTo(recordIndex());
    return true;
}

bool Page::deleteRecord()
{
    if (!engine().editing || dialog_.section->getCount() <= 1 || wxfAnswerMessage("Удалить документ?"_dos) == 0)
        return false;

    const int index = recordIndex();
    for (const WXInit& init : dialog_.owner->inits) {
        core::SimpleSection* section = view_.task.get(init.name);
        if (init.multiRecord && section && section->goTo(index)) {
            rewindCounters(init, *section->get(), -1);
            section->del();
        }
    }
    makeCurrent(index);
    showRecord();
    dialog_.changed = true;
    return true;
}

std::string Page::queueComment() const
{
    std::string comment = commentControl_ ? wxfGetView(*commentControl_) : "";
    if (comment.empty() || core::leadingNumber(getField(nullptr, nullptr, "*Interface:AutoComm").value_or("")) != 0)
        comment = makeComm(*dialog_.section, *dialog_.record, dialog_.owner->comment);
    if (account::getPIFFlag(view_.type) > 0 && !comment.starts_with(kForwardedPrefix))
        comment.insert(0, kForwardedPrefix);
    return comment;
}

void Page::settleCounters() const
{
    for (const WXInit& init : dialog_.owner->inits) {
        if (newRecord_ && init.name == dialog_.name)
            rewindCounters(init, *dialog_.record, 0);
    }
    setSharedValue(view_.madeRecord ? Settlement::Commit : Settlement::GiveBack);
}

bool Page::save(SaveMode mode)
{
    if (!engine().editing || (mode == SaveMode::Checked && !takeValues(Checks::On)))
        return false;

    setTaskModified(true);
    if (OpenDocument* document = ownDocument()) {
        const bool queued = mode != SaveMode::Unqueued && account::getZVQ_Mode() == 0;
        const bool saved = document->save(queued ? std::optional(queueComment()) : std::nullopt);
        if (!saved || mode == SaveMode::StayOpen)
            lockRow();  // writing a row lets go of it
        if (!saved)
            return false;
        dialog_.owner->isNew = false;
    }
    dialog_.changed = false;

    // A sub-dialog's numbers stand in the main page's task, and share its fate.
    if (mode == SaveMode::StayOpen) {
        if (isMain())
            keepDrawnNumbers();
        return true;
    }
    if (isMain())
        settleCounters();
    state_ = State::Saved;
    setExitWXF(kExitSaved);
    wxfCloseDialog(dialog_);
    return true;
}

bool Page::cancel()
{
    if (state_ == State::Closed)
        return true;
    if (state_ == State::Open) {
        if (dialog_.changed && wxfAnswerMessage("Документ был изменен! Выйти без сохранения?"_dos) == 0)
            return false;
        dialog_.changed = false;
        state_ = State::Cancelled;
        setExitWXF(kExitCancelled);
    }
    close();
    return true;
}

void Page::close()
{
    wxfCommand(nullptr, dialog_.onClose, ViewEvent::Close);
    if (state_ == State::Cancelled)
        setTaskModified(taskWasModified_);

    if (OpenDocument* document = ownDocument()) {
        if (auto* closeInit = core::getFunction(view_.library, kCloseInit))
            closeInit(0);
        if (state_ == State::Saved && engine().editing)
            document->writeLateChanges();
        document->unlockRow();
    }
    state_ = State::Closed;
}

void Page::keepingPlace(const std::function<void()>& action)
{
    const std::optional<int> index = hasRecord() ? std::optional(recordIndex()) : std::nullopt;
    if (index)
        makeCurrent(*index);
    action();
    if (index)
        makeCurrent(*index);
    else
        setWXF_Task(&view_.task, nullptr, nullptr);
}

bool Page::print()
{
    takeValues(Checks::Off);
    const std::string script = account::getPrintByType(view_.type);
    if (!script.empty())
        keepingPlace([&] { printView(script, view_.task); });
    return !script.empty();
}

bool Page::runSubDialog(std::string_view name)
{
    const auto& dialogs = dialog_.owner->dialogs;
    const auto found = std::ranges::find_if(dialogs, [&](const auto& dialog) { return dialog->name == name; });
    if (found == dialogs.end()) {
        wxfErrorMessage(formatText("Обращение к неизвестной секции [%s]"_dos, name));
        return false;
    }
    const bool isOnScreen = (*found)->task != nullptr;
    if (isOnScreen)
        return false;

    bool opened = false;
    keepingPlace([&] { opened = Page(view_, **found, {}).run(); });
    return opened;
}

bool Page::shows(const core::SimpleSection& section) const
{
    return dialog_.section == &section || (outer_ && outer_->shows(section));
}

EngineState& engine()
{
    static EngineState instance;
    return instance;
}

Page* pageWithRecord()
{
    return engine().page && engine().page->hasRecord() ? engine().page : nullptr;
}

EngineScope::EngineScope()
    : outer_(std::exchange(engine(), {.editing = engine().editing})), outerLinks_(std::exchange(linkedSections(), {}))
{}

EngineScope::~EngineScope()
{
    engine() = outer_;
    linkedSections() = outerLinks_;
}

}  // namespace wxf
