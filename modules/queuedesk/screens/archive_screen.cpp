#include "account/auxiliary_bases.h"
#include "modules/queuedesk/archives/archive_editor.h"
#include "modules/queuedesk/archives/archive_register.h"
#include "modules/queuedesk/screens/columns.h"
#include "modules/queuedesk/screens/queue_screen.h"
#include "modules/queuedesk/screens/screens.h"
#include "modules/queuedesk/texts.h"
#include "view/archives.h"
#include "view/messages.h"

#include <map>

namespace queuedesk {
namespace {

using account::QueueRow;
using contracts::Command;
using contracts::Origin;
using contracts::Transfer;

constexpr int kIdWidth = 16;

/// Documents move between the archives of one side, and are copied anywhere else.
auto movingWithin(std::string_view screen)
{
    return
        [screen](std::string_view target) { return screenOfEntry(target) == screen ? Transfer::Move : Transfer::Copy; };
}

ScreenDescription describeOutgoing()
{
    using namespace button;
    return {.name = contracts::kOutgoingArchiveEntry,
            .caption = localised("AO_TITLE", "Архив переданных"_win),
            .picture = "archive-out",
            .helpContext = 800,
            .base = account::QueueBase::OutgoingArchive,
            .buttons = {kView, kCopy, kAnswer, kDelete, kFilter, kExport, kPrint, kExit},
            .accepts = {Origin::Outgoing},
            .dropOn = movingWithin(contracts::kOutgoingArchiveEntry)};
}

ScreenDescription describeIncoming()
{
    using namespace button;
    return {.name = contracts::kIncomingArchiveEntry,
            .caption = localised("AI_TITLE", "Архив ответов из банка"_win),
            .picture = "archive-in",
            .helpContext = 900,
            .base = account::QueueBase::IncomingArchive,
            .side = Origin::Incoming,
            .buttons = {kView, kArchivedOutgoing, kDelete, kFilter, kPrint, kExit},
            .accepts = {Origin::Incoming},
            .dropOn = movingWithin(contracts::kIncomingArchiveEntry)};
}

RowPicture pictureOfAnswer(const QueueRow& row)
{
    return row.isUnread() ? RowPicture::Unread : RowPicture::Read;
}

RowPicture pictureOfRequest(const QueueRow&)
{
    return RowPicture::Archived;
}

/// An archive has an entry on either side. None for a main entry, whose archive cannot be renamed or removed.
std::vector<std::string> entriesOfArchive(std::string_view entryName)
{
    const auto number = numberOfEntry(entryName);
    if (!number)
        return {};
    return {childEntryName(contracts::kOutgoingArchiveEntry, *number),
            childEntryName(contracts::kIncomingArchiveEntry, *number)};
}

/// The main entry shows the working archive, and each child another one of the register.
class ArchiveScreen final : public QueueScreen {
public:
    ArchiveScreen(contracts::RegistrationTable& shell, Origin side)
        : QueueScreen(shell, side == Origin::Outgoing ? describeOutgoing() : describeIncoming())
    {}

    static std::map<Origin, std::weak_ptr<ArchiveScreen>>& installed()
    {
        static std::map<Origin, std::weak_ptr<ArchiveScreen>> screens;
        return screens;
    }

private:
    void addColumns() override
    {
        if (description().side == Origin::Outgoing)
            Columns(control(), pictureOfRequest).bankId(kIdWidth).status().fileTime().comment();
        else
            Columns(control(), pictureOfAnswer).bankId(kIdWidth).rowTime().comment();
    }

    void addChildren() override
    {
        if (account::ArchBase* archives = account::openArchBase()) {
            for (const NamedRow& archive : namedRows(*archives))
                addEntry(archive);
        }
    }

    void addEntry(const NamedRow& archive) { shell()._RegisterEntry(childEntry(archive)); }

    [[nodiscard]] contracts::PopupMenu contextMenu(const Entry& entry) const override
    {
        const bool main = isMain(entry);
        return {
            {localised("AI_ADD_ARH", "Добавить архив"_win), static_cast<int>(Command::AddArchive), main},
            {localised("AI_RENAME_ARH", "Переименовать архив"_win), static_cast<int>(Command::RenameArchive), !main},
            {localised("AI_DEL_ARH", "Удалить архив"_win), static_cast<int>(Command::DeleteArchive), !main},
        };
    }

    bool openTable(const Entry& entry) override
    {
        table().setFilterHandle({});
        return showArchiveOf(entry.name);
    }

    /// Other users of the shared table expect the working archive in it.
    void onLeave(const Entry& entry, const Entry*) override
    {
        if (!isMain(entry))
            showArchiveOf(description().name);
    }

    void onDestroy() override { account::closeArchBase(); }

    bool showArchiveOf(std::string_view entryName)
    {
        return lists().findArch(entryName) && lists().setCurArch(control(), description().base);
    }

    bool runCommand(const Entry& entry, const contracts::ModuleEvent& event) override
    {
        if (event.code == Command::AddArchive)
            add();
        else if (event.code == Command::RenameArchive)
            rename(entry.name);
        else if (event.code == Command::DeleteArchive)
            remove(entry.name);
        else
            return false;
        return true;
    }

    static void add()
    {
        account::ArchBase* archives = wxf::openArchiveRegister();
        if (!archives)
            return;
        editArchive(std::nullopt, [archives](const ArchiveForm& form) {
            const auto added = addArchive(*archives, form.name, form.path);
            for (const auto& [side, kept] : installed()) {
                if (const auto screen = kept.lock(); screen && added)
                    screen->addEntry(*added);
            }
            return added.has_value();
        });
    }

    void rename(const std::string& entryName)
    {
        account::ArchBase* archives = wxf::openArchiveRegister();
        if (!archives || !findRowOfEntry(*archives, entryName))
            return;
        const QueueRow archive(*archives);
        editArchive(ArchiveForm{archive.text("NAME"), archive.text(kArchivePathColumn)}, [&](const ArchiveForm& form) {
            if (!renameRowOfEntry(*archives, entryName, form.name))
                return false;
            for (const std::string& name : entriesOfArchive(entryName))
                shell()._RenameEntry(name, DOS2WIN(form.name));
            return true;
        });
    }

    /// Only from the register: the folder and its files stay.
    void remove(const std::string& entryName)
    {
        const std::vector<std::string> entries = entriesOfArchive(entryName);
        account::ArchBase* archives = entries.empty() ? nullptr : wxf::openArchiveRegister();
        if (!archives || !wxf::wxfAnswerMessage(localised("AI_DEL_COM_ARH", "Удалить описание архива ?"_dos)) ||
            !deleteRowOfEntry(*archives, entryName))
            return;
        for (const std::string& name : entries)
            shell()._DeleteEntry(name);
    }
};

}  // namespace

bool installArchiveScreen(contracts::RegistrationTable& shell, Origin side)
{
    const auto screen = std::make_shared<ArchiveScreen>(shell, side);
    ArchiveScreen::installed()[side] = screen;
    return screen->install();
}

}  // namespace queuedesk
