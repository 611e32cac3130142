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

/// Changes the table in place, since other workstations may have it open, and remembers the way back.
class TableChange {
public:
    TableChange(const UpdateCommand& command, core::DBFTable& target) : command_(command), target_(target) {}

    [[nodiscard]] bool applyRows(core::DTable& source)
    {
        for (bool more = source.getFirst(); more; more = source.getNext()) {
            if (!applyRow(source))
                return false;
        }
        return source.status() != core::TableStatus::IoError;
    }

    /// Needs no room on the disk. A row that cannot be put back does not keep the others from it.
    void undo()
    {
        std::ranges::reverse(done_);
        for (const auto& [position, formerImage] : done_) {
            target_.setPos(position);
            if (!formerImage)
                target_.deleteRecord();
            else if (target_.loadImage(*formerImage))
                target_.updateRecord();
        }
    }

private:
    struct ChangedRow {
        core::Position position;
        std::optional<std::string> formerImage;  ///< Nothing for an inserted row.
    };

    bool applyRow(core::DTable& source)
    {
        if (target_.findFirstRec(command_.field, source.field(command_.field).asString()))
            return changeFound(source);
        return target_.status() != core::TableStatus::IoError && (subtracts() || insert(source));
    }

    bool changeFound(core::DTable& source)
    {
        // Noted first, as a write that fails may have changed a part of the row.
        done_.push_back({target_.getPos(), std::string(target_.recordImage())});
        if (!subtracts())
            target_.assignByName(source);
        if (subtracts() ? target_.deleteRecord() : target_.updateRecord())
            return true;
        if (target_.status() != core::TableStatus::IoError)
            done_.pop_back();  // Refused: the row is another workstation's.
        return false;
    }

    bool insert(core::DTable& source)
    {
        target_.clear();  // The search has left another row's values in the fields that the source lacks.
        target_.assignByName(source);
        if (!target_.insertRecord())
            return false;
        done_.push_back({target_.getPos(), std::nullopt});
        return true;
    }

    [[nodiscard]] bool subtracts() const { return command_.action == Action::SubtractTable; }

    const UpdateCommand& command_;
    core::DBFTable& target_;
    std::vector<ChangedRow> done_;
};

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

    TableChange change(command, *target);
    target->beginBatch();
    const bool applied = change.applyRows(*source);
    if (target->endBatch() && applied)
        return true;
    change.undo();
    wxf::wxfErrorMessage("Ошибка обновления таблицы "_dos);
    return false;
}

}  // namespace tunedesk
