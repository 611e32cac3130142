#pragma once

#include "kernel/data/tables/database/database.h"
#include "kernel/data/tables/database/record_manager.h"

namespace core {

// The two parts of a table name "system name:alias"; a name without ':' is both.
[[nodiscard]] std::string_view systemNameOf(std::string_view name);
[[nodiscard]] std::string_view aliasOf(std::string_view name);

/// The sessions and tables of the database, behind the functions of database.h.
class TableRegistry {
public:
    /// `status` is the database's, which every operation here sets.
    TableRegistry(Protocol& log, TableStatus& status) : log_(log), status_(status) {}

    DataSession& openSession();
    bool selectSession(DataSession* session);
    bool closeSession(DataSession* session);

    /// Every session, and then the tables that belong to none.
    void closeAll();

    [[nodiscard]] DataSession* currentSession() const { return current_; }
    [[nodiscard]] const std::vector<std::unique_ptr<DataSession>>& sessions() const { return sessions_; }
    [[nodiscard]] int indexOf(const DataSession* session) const;
    [[nodiscard]] std::vector<DTable*> tables() const;

    [[nodiscard]] DTable* openTable(const TableRequest& request);
    bool closeTable(const DTable* table);

    [[nodiscard]] bool isRegistered(const DTable& table) { return findEntry(&table) != nullptr; }
    void registerTable(DTable& table);
    bool unregisterTable(const DTable& table);

    void note(std::string_view message) const;

private:
    enum class Mode { Normal, Fixed, Private };

    struct Entry {
        DTable* table;
        Mode mode;
        std::unique_ptr<DTable> owned;
    };

    [[nodiscard]] static Mode getTableMode(OpenFlags flags);
    [[nodiscard]] static std::string_view nameOf(Mode mode);
    [[nodiscard]] Entry* findEntry(const DTable* table);
    [[nodiscard]] DTable* findShared(const TableRequest& request) const;
    [[nodiscard]] int sessionNumber() const { return current_ ? current_->number : -1; }
    DTable* handOutAgain(DTable& table);
    void leaveCurrentSession(const DTable* table);
    void dispose(const DTable* table);
    void noteTable(std::string_view action, const DTable& table, std::string_view preposition = "in") const;
    bool report(TableStatus status) { return (status_ = status) == TableStatus::Ok; }

    Protocol& log_;
    TableStatus& status_;
    std::vector<std::unique_ptr<DataSession>> sessions_;
    DataSession* current_ = nullptr;
    int nextSessionNumber_ = 0;
    std::vector<Entry> entries_;
};

/// Null while there is no database.
[[nodiscard]] TableRegistry* tableRegistry();

}  // namespace core
