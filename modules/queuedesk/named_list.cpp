#include "modules/queuedesk/named_list.h"

#include "account/queue_row.h"
#include "kernel/data/tables/table.h"
#include "modules/queuedesk/table_errors.h"

namespace queuedesk {
namespace {

constexpr char kNumberMark = '@';
constexpr std::string_view kNumber = "NUM";
constexpr std::string_view kName = "NAME";

bool goToSecondRow(core::DTable& list)
{
    return list.getFirst() && list.getNext();
}

NamedRow currentRow(core::DTable& list)
{
    const account::QueueRow row(list);
    return {row.text(kNumber), row.text(kName)};
}

}  // namespace

std::string childEntryName(std::string_view screen, std::string_view number)
{
    return (std::string(screen) + kNumberMark).append(number);
}

std::string_view screenOfEntry(std::string_view entryName)
{
    return entryName.substr(0, entryName.find(kNumberMark));
}

std::optional<std::string> numberOfEntry(std::string_view entryName)
{
    const std::size_t mark = entryName.find(kNumberMark);
    return mark == entryName.npos ? std::nullopt : std::optional<std::string>(entryName.substr(mark + 1));
}

std::vector<NamedRow> namedRows(core::DTable& list)
{
    std::vector<NamedRow> rows;
    for (bool found = goToSecondRow(list); found; found = list.getNext())
        rows.push_back(currentRow(list));
    return rows;
}

bool findRowOfEntry(core::DTable& list, std::string_view entryName)
{
    const auto number = numberOfEntry(entryName);
    bool found = number && goToSecondRow(list);
    while (found && currentRow(list).number != number)
        found = list.getNext();
    return found;
}

std::optional<NamedRow> appendNamedRow(core::DTable& list, std::string_view name, std::string_view column,
                                       std::string_view text)
{
    // Under the lock, two workstations cannot draw one number.
    if (!orShowError(list.lockWrite(), list))
        return std::nullopt;
    const account::QueueRow row(list);
    row.setNumber(kNumber, list.getLast() ? row.number(kNumber) + 1 : 1);
    row.setText(kName, name);
    row.setText(column, text);
    const bool inserted = list.insertRecord();
    const core::TableStatus outcome = list.status();
    list.unlockWrite();
    list.setStatus(outcome);
    return orShowError(inserted, list) ? std::optional(currentRow(list)) : std::nullopt;
}

bool renameRowOfEntry(core::DTable& list, std::string_view entryName, std::string_view name)
{
    if (!orShowError(findRowOfEntry(list, entryName), list))
        return false;
    account::QueueRow(list).setText(kName, name);
    return orShowError(list.updateRecord(), list);
}

bool deleteRowOfEntry(core::DTable& list, std::string_view entryName)
{
    return !findRowOfEntry(list, entryName) || orShowError(list.deleteRecord(), list);
}

}  // namespace queuedesk
