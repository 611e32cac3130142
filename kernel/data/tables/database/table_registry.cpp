#include "kernel/data/tables/database/table_registry.h"

#include "kernel/data/io/protocol.h"
#include "kernel/data/tables/database/table_factory.h"
#include "kernel/data/tables/table.h"
#include "platform/os/format_text.h"

#include <algorithm>

namespace core {
namespace {

bool uses(const DataSession& session, const DTable* table)
{
    return std::ranges::find(session.tables, table) != session.tables.end();
}

}  // namespace

std::string_view systemNameOf(std::string_view name)
{
    return name.substr(0, name.find(':'));
}

std::string_view aliasOf(std::string_view name)
{
    const std::size_t colon = name.find(':');
    return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

DataSession& TableRegistry::openSession()
{
    DataSession& session = *sessions_.emplace_back(std::make_unique<DataSession>());
    session.number = nextSessionNumber_++;
    session.previous = current_;
    note(formatText("open session %d", session.number));
    selectSession(&session);
    return session;
}

bool TableRegistry::selectSession(DataSession* session)
{
    if (indexOf(session) < 0)
        return report(TableStatus::UnknownSession);
    note(formatText("select session %d", session->number));
    current_ = session;
    return report(TableStatus::Ok);
}

bool TableRegistry::closeSession(DataSession* session)
{
    if (indexOf(session) < 0)
        return report(TableStatus::UnknownSession);
    note(formatText("close session %d", session->number));
    DataSession* next = session == current_ ? session->previous : current_;

    // Closing one table may destroy another, so the list is looked at afresh each time.
    current_ = session;
    while (!session->tables.empty())
        leaveCurrentSession(session->tables.front());
    current_ = nullptr;

    for (const auto& other : sessions_) {
        if (other->previous == session)
            other->previous = nullptr;
    }
    sessions_.erase(sessions_.begin() + indexOf(session));
    if (next)
        selectSession(next);
    return report(TableStatus::Ok);
}

void TableRegistry::closeAll()
{
    while (!sessions_.empty())
        closeSession(sessions_.back().get());
    while (!entries_.empty())
        dispose(entries_.front().table);
}

int TableRegistry::indexOf(const DataSession* session) const
{
    const auto found = std::ranges::find(sessions_, session, &std::unique_ptr<DataSession>::get);
    return found == sessions_.end() ? -1 : static_cast<int>(found - sessions_.begin());
}

std::vector<DTable*> TableRegistry::tables() const
{
    std::vector<DTable*> all;
    for (const Entry& entry : entries_)
        all.push_back(entry.table);
    return all;
}

DTable* TableRegistry::openTable(const TableRequest& request)
{
    if (!report(current_ ? TableStatus::Ok : TableStatus::NoSession))
        return nullptr;
    note(formatText("opening table '%s' ...", request.name));
    if (DTable* shared = findShared(request))
        return handOutAgain(*shared);

    auto [table, status] = makeTable(request);
    Entry* entry = findEntry(table.get());
    if (!entry) {
        report(status);
        note(formatText("valid error %d", status));
        return nullptr;
    }
    entry->owned = std::move(table);
    report(TableStatus::Ok);
    return entry->table;
}

bool TableRegistry::closeTable(const DTable* table)
{
    const Entry* entry = findEntry(table);
    if (!entry)
        return false;
    const bool isShared = entry->mode != Mode::Normal;
    if (isShared)
        noteTable("ignore closing", *table);
    else
        dispose(table);
    report(TableStatus::Ok);
    return !isShared;
}

void TableRegistry::registerTable(DTable& table)
{
    const Mode mode = getTableMode(table.getOpenFlags());
    entries_.push_back({&table, mode});
    if (current_)
        current_->tables.push_back(&table);
    note(formatText("register %s '%s' as %s in session %d",
                    table.getType() == TableKind::Memory ? "MemoryTable" : "BtrieveTable", table.getSystemName(),
                    nameOf(mode), sessionNumber()));
}

bool TableRegistry::unregisterTable(const DTable& table)
{
    const Entry* entry = findEntry(&table);
    if (!entry)
        return report(TableStatus::UnknownTable);
    note(formatText("unregister %s '%s' as %s", table.getTypeName(), table.getSystemName(), nameOf(entry->mode)));
    entries_.erase(entries_.begin() + (entry - entries_.data()));
    for (const auto& session : sessions_)
        std::erase(session->tables, &table);
    return true;
}

void TableRegistry::note(std::string_view message) const
{
    log_.print("DataBase", message);
}

TableRegistry::Mode TableRegistry::getTableMode(OpenFlags flags)
{
    if (hasAny(flags, OpenFlags::Private))
        return Mode::Private;
    return hasAny(flags, OpenFlags::Fixed) ? Mode::Fixed : Mode::Normal;
}

std::string_view TableRegistry::nameOf(Mode mode)
{
    return mode == Mode::Private ? "PRIVATE" : mode == Mode::Fixed ? "FIXED" : "NORMAL";
}

TableRegistry::Entry* TableRegistry::findEntry(const DTable* table)
{
    const auto found = std::ranges::find(entries_, table, &Entry::table);
    return found == entries_.end() ? nullptr : &*found;
}

DTable* TableRegistry::findShared(const TableRequest& request) const
{
    const Mode mode = getTableMode(request.flags);
    for (const Entry& entry : entries_) {
        const bool isVisible = mode == Mode::Fixed || (mode == Mode::Private && uses(*current_, entry.table));
        if (isVisible && entry.mode == mode && entry.table->isMyName(aliasOf(request.name)))
            return entry.table;
    }
    return nullptr;
}

DTable* TableRegistry::handOutAgain(DTable& table)
{
    table.setStatus(TableStatus::Ok);
    const bool isNewHere = !uses(*current_, &table);
    if (isNewHere)
        current_->tables.push_back(&table);
    noteTable(isNewHere ? "fix" : "use", table);
    return &table;
}

void TableRegistry::leaveCurrentSession(const DTable* table)
{
    std::erase(current_->tables, table);
    if (std::ranges::any_of(sessions_, [&](const auto& session) { return uses(*session, table); }))
        noteTable("remove", *table, "from");
    else
        dispose(table);
}

void TableRegistry::dispose(const DTable* table)
{
    Entry& entry = *findEntry(table);
    DTable& leaving = *entry.table;
    const std::unique_ptr<DTable> owned = std::move(entry.owned);
    noteTable("close", leaving);
    unregisterTable(leaving);
    leaving.close();
}

void TableRegistry::noteTable(std::string_view action, const DTable& table, std::string_view preposition) const
{
    note(formatText("%s %s '%s' %s session %d", action, table.getTypeName(), table.getSystemName(), preposition,
                    sessionNumber()));
}

}  // namespace core
