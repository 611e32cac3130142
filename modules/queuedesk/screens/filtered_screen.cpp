#include "modules/queuedesk/screens/filtered_screen.h"

#include "account/auxiliary_bases.h"
#include "modules/queuedesk/filters/filter_editor.h"
#include "modules/queuedesk/texts.h"
#include "view/messages.h"

namespace queuedesk {
namespace {

using contracts::Command;

constexpr int kSelectionHelp = 800;

std::optional<QueueFilter> filterOfEntry(std::string_view fileName, std::string_view entryName)
{
    const auto saved = numberOfEntry(entryName) ? account::openFilterBase(fileName) : nullptr;
    if (!saved || !findRowOfEntry(*saved, entryName))
        return std::nullopt;
    return QueueFilter(account::QueueRow(*saved).text(kFilterColumn));
}

}  // namespace

FilteredScreen::FilteredScreen(contracts::RegistrationTable& shell, ScreenDescription description, SavedFilters filters)
    : QueueScreen(shell, std::move(description)), filters_(filters)
{}

void FilteredScreen::addSelection(Entry child)
{
    child.picture = numberOfEntry(child.name) ? "filter" : "letter";
    child.helpContext = kSelectionHelp;
    shell()._RegisterEntry(child);
}

void FilteredScreen::addChildren()
{
    if (const auto saved = account::openFilterBase(filters_.fileName)) {
        for (const NamedRow& filter : namedRows(*saved))
            addSelection(childEntry(filter));
    }
}

contracts::PopupMenu FilteredScreen::contextMenu(const Entry& entry) const
{
    return {
        {localised(filters_.addItemKey, "Добавить фильтр"_win), static_cast<int>(Command::AddFilter), isMain(entry)},
        {localised("DELETE_FILTER", "Удалить фильтр"_win), static_cast<int>(Command::DeleteFilter), !isMain(entry)},
    };
}

bool FilteredScreen::openTable(const Entry& entry)
{
    table().setFilterHandle(
        [belongs = rowsOf(entry), filter = filterOfEntry(filters_.fileName, entry.name)](core::DTable& queue) {
            const account::QueueRow row(queue);
            return belongs(row) && (!filter || filter->accepts(row));
        });
    if (table().resumeOpen())
        return true;
    wxf::errMsg(wxf::ErrorText::OpenQueue);
    return false;
}

bool FilteredScreen::runCommand(const Entry& entry, const contracts::ModuleEvent& event)
{
    if (event.code == Command::AddFilter)
        addFilter();
    else if (event.code == Command::DeleteFilter)
        deleteFilter(entry.name);
    else
        return false;
    return true;
}

void FilteredScreen::addFilter()
{
    const auto saved = account::openFilterBase(filters_.fileName);
    if (!saved)
        return;
    const auto added = askNewFilter(filterableTypes(description().side),
                                    filters_.withStatus ? readStatusNames() : std::vector<StatusName>());
    if (added && appendNamedRow(*saved, added->name, kFilterColumn, added->filter.text())) {
        wxf::wxfWinShowMessage(
            localised("FILTER_ADD", "Фильтр успешно добавлен и будет доступен после презагрузки программы."_win));
    }
}

void FilteredScreen::deleteFilter(const std::string& entryName)
{
    const auto saved = numberOfEntry(entryName) ? account::openFilterBase(filters_.fileName) : nullptr;
    if (saved && deleteRowOfEntry(*saved, entryName))
        shell()._DeleteEntry(entryName);
}

}  // namespace queuedesk
