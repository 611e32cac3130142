#include "modules/tunedesk/update/record_changes.h"

#include "kernel/data/io/paths.h"
#include "kernel/data/io/share.h"
#include "kernel/data/tables/dbase/dbf_table.h"
#include "kernel/data/taskfile/simple_task.h"
#include "modules/tunedesk/common/records.h"
#include "modules/tunedesk/common/settings.h"
#include "modules/tunedesk/update/upgrade_script.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "view/messages.h"

namespace tunedesk {
namespace {

void merge(core::SimpleSection& target, const core::SimpleSection& source, std::string_view key)
{
    const bool replaceAll = key == "*";
    if (replaceAll)
        target.clear();
    for (const core::SimpleRecord& record : source) {
        if (auto* same = replaceAll ? nullptr : findRecord(target, hasValue(key, record.asString(key))))
            same->set(record);
        else
            target.add(record);
    }
}

/// False when there is no section to subtract from. A section with nothing to do ends the list.
bool apply(const UpdateCommand& command, core::SimpleTask& target, const core::SimpleTask& source)
{
    for (const auto& [name, key] : command.sections) {
        core::SimpleSection* section = target.get(name);
        if (command.action == Action::MergeSections) {
            merge(target.add(name), source.section(name), key);
        } else if (command.action == Action::EmptySections) {
            if (!section)
                break;
            section->clear();
        } else {
            if (!section)
                return false;
            if (!source.has(name))
                break;
            for (const core::SimpleRecord& record : source.section(name))
                deleteFirst(*section, hasValue(key, record.asString(key)));
        }
    }
    return true;
}

std::unique_ptr<core::DBFTable> openOrComplain(std::string_view path, core::OpenFlags flags)
{
    if (platform::isFile(path)) {
        auto table = std::make_unique<core::DBFTable>("__DBF__", flags, core::getFileName(path),
                                                      core::getFilePath(path), core::getShareMode());
        if (table->isOpened())
            return table;
    }
    wxf::wxfErrorMessage(formatText("Ошибка открытия таблицы '%s'"_dos, path));
    return nullptr;
}

bool applyRow(const UpdateCommand& command, core::DTable& target, core::DTable& source)
{
    const bool found = target.findFirstRec(command.field, source.field(command.field).asString());
    if (!found && target.status() == core::TableStatus::IoError)
        return false;
    if (command.action == Action::SubtractTable)
        return !found || target.deleteRecord();
    if (!found)
        target.clear();  // The search has left another row's values in the fields that the source lacks.
    target.assignByName(source);
    return found ? target.updateRecord() : target.insertRecord();
}

bool applyRows(const UpdateCommand& command, core::DTable& target, core::DTable& source)
{
    for (bool more = source.getFirst(); more; more = source.getNext()) {
        if (!applyRow(command, target, source))
            return false;
    }
    return source.status() != core::TableStatus::IoError;
}

}  // namespace

bool changeSections(const UpdateCommand& command, Target target)
{
    core::SimpleTask changed;
    if (target == Target::OpenSettings)
        changed = settings();
    else if (platform::exists(command.object) && !changed.readFile(command.object))
        return showReadError(command.object);

    core::SimpleTask source;
    if (command.action != Action::EmptySections && !source.readFile(command.operand))
        return showReadError(command.operand);
    if (!apply(command, changed, source))
        return showReadError(command.object);

    if (target == Target::OpenSettings)
        return saveSettings([&](core::SimpleTask& open) { open = std::move(changed); });
    return changed.writeFile(command.object) || showWriteError(command.object);
}

bool changeTable(const UpdateCommand& command)
{
    const auto target = openOrComplain(command.object, core::OpenFlags::Usual);
    const auto source = target ? openOrComplain(command.operand, core::OpenFlags::ReadOnly) : nullptr;
    if (!source)
        return false;
    if (!target->hasField(command.field) || !source->hasField(command.field))
        return true;

    target->beginBatch();
    const bool applied = applyRows(command, *target, *source);
    if (target->endBatch() && applied)
        return true;
    wxf::wxfErrorMessage("Ошибка обновления таблицы "_dos);
    return false;
}

}  // namespace tunedesk
