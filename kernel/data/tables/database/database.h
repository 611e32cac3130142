#pragma once

// The process's one database: sessions, and a registry of every table that is built while it exists.
//
// The database owns the tables that openTable() made, and no others. A table that its maker built belongs to that
// maker, who may destroy it at any time; where the database would destroy one of its own, it only closes such a table.

#include "kernel/data/tables/table_flags.h"
#include "kernel/data/tables/table_status.h"
#include "kernel/data/values/field_type.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace core {

class DataDictionary;
class DField;
class DTable;
class Protocol;

struct DataSession {
    int number = 0;
    DataSession* previous = nullptr;  ///< The one that was current when this was opened, while it lasts.
    std::vector<DTable*> tables;
};

/// Opens a session and makes it current. The first call creates the database, with the dictionary in that folder if
/// one is named, and with a log that must outlive it. Null on failure.
DataSession* openDBSession(std::string_view dictionaryFolder = {}, Protocol* log = nullptr);
bool selectDBSession(DataSession* session);
[[nodiscard]] DataSession* currentDBSession();

/// Closes the session's tables. The database ends with the last session but its own.
bool closeDBSession(DataSession* session);

/// False when there is none.
bool closeDataBase();

/// Of the database's last operation; without a database, why it could not be created, or NoDatabase.
[[nodiscard]] TableStatus DBStatus();

/// For what works on the database's behalf, such as its dictionary. Without a database nothing changes.
void setDBStatus(TableStatus status);
TableStatus DBReset();
[[nodiscard]] Protocol* DBProtocol();

/// Opens a table of the kind that the flags choose, or hands out a fixed or private one that is open under the same
/// alias. It lives until closeTable() or the end of its session. Null on failure.
[[nodiscard]] DTable* openTable(std::string_view name, OpenFlags flags, std::string_view fileName = {},
                                std::string_view folder = {}, std::string_view owner = {});

/// False for a fixed or private table, which stays until its sessions end, and for one that is not registered.
bool closeTable(DTable* table);

/// A look inside, for diagnostics. Without a database the counts are -1 and the list is empty.
struct DataBaseAgent {
    [[nodiscard]] static int getCurSession();
    [[nodiscard]] static int getSessionCount();
    [[nodiscard]] static DataSession* getSession(int index);
    [[nodiscard]] static std::vector<DTable*> getTables();
};

/// Null unless the database was opened with one.
[[nodiscard]] DataDictionary* dataDictionary();

// The dictionary's fields. Without a dictionary nothing is known, and DBStatus() is NoDatabase.
[[nodiscard]] std::optional<DFieldDef> getFieldDef(int number);
[[nodiscard]] std::optional<DFieldDef> getFieldDef(std::string_view name);
[[nodiscard]] bool existField(int number);
[[nodiscard]] bool existField(std::string_view name);
[[nodiscard]] std::unique_ptr<DField> getSystemField(int number);
[[nodiscard]] std::unique_ptr<DField> getSystemField(std::string_view name);

// Transactions cover record files only, never dBASE tables. They nest, and only the outermost one counts.

enum class Levels { One, All };
enum class TransactionResult { Retry = -1, Failed = 0, Committed = 1 };

bool beginTransaction();
bool endTransaction(Levels levels = Levels::One);
bool abortTransaction(Levels levels = Levels::One);
[[nodiscard]] int transactionLevel();

/// Commits or aborts by the status of the work. After a lock conflict it asks for another run, up to 40 in a row.
TransactionResult terminateTransaction(TableStatus workStatus);

/// The lock conflict that a change of a record file gave up on.
void setTransactionError(TableStatus status);
[[nodiscard]] TableStatus transactionError();

/// Told of each try while a record file waits for a lock; asked, when the tries run out, whether to start over.
using WaitBlockHandle = std::function<void(int tries, int limit)>;
using TerminateBlockHandle = std::function<bool()>;

void setWaitBlockHandle(WaitBlockHandle handler);
[[nodiscard]] const WaitBlockHandle& getWaitBlockHandle();
void setTerminateBlockHandle(TerminateBlockHandle handler);
[[nodiscard]] const TerminateBlockHandle& getTerminateBlockHandle();

}  // namespace core
