#include "kernel/data/tables/database/database.h"

#include "kernel/data/io/protocol.h"
#include "kernel/data/tables/database/table_registry.h"
#include "kernel/data/tables/database/transactions.h"
#include "kernel/data/tables/table.h"

namespace core {
namespace {

struct DataBase {
    explicit DataBase(Protocol* given) : log(given ? *given : silence) {}

    Protocol silence;
    Protocol& log;
    TableStatus status = TableStatus::Ok;
    TableRegistry registry{log, status};
    Transactions transactions{status};
    std::unique_ptr<DataDictionary> dictionary;
};

struct Process {
    std::unique_ptr<DataBase> database;
    TableStatus creationFailure = TableStatus::Ok;
    RecordManager* recordManager = nullptr;
    WaitBlockHandle waitHandler;
    TerminateBlockHandle terminateHandler;
};

Process& process()
{
    // Never destroyed: tables that other libraries keep until exit still unregister themselves.
    static Process& instance = *new Process;
    return instance;
}

DataBase* database()
{
    return process().database.get();
}

TableStatus openDictionary(std::string_view folder)
{
    if (!recordManager())
        return TableStatus::NoDatabase;
    database()->dictionary = recordManager()->openDictionary(folder);
    return database()->dictionary->status();
}

bool createDataBase(std::string_view dictionaryFolder, Protocol* log)
{
    process().database = std::make_unique<DataBase>(log);
    database()->registry.note("starting ...");
    database()->registry.openSession();
    process().creationFailure = dictionaryFolder.empty() ? TableStatus::Ok : openDictionary(dictionaryFolder);
    if (process().creationFailure == TableStatus::Ok)
        return true;
    database()->registry.note("initialization error");
    closeDataBase();
    return false;
}

template <class Key>
std::optional<DFieldDef> lookUpField(Key key)
{
    if (!database())
        return std::nullopt;
    if (!dataDictionary()) {
        database()->status = TableStatus::NoDatabase;
        return std::nullopt;
    }
    auto definition = dataDictionary()->getFieldDef(key);
    database()->status = definition ? TableStatus::Ok : TableStatus::KeyNotFound;
    return definition;
}

std::unique_ptr<DField> fieldOf(const std::optional<DFieldDef>& definition)
{
    return definition ? std::make_unique<DField>(*definition) : nullptr;
}

}  // namespace

TableRegistry* tableRegistry()
{
    return database() ? &database()->registry : nullptr;
}

void setRecordManager(RecordManager* manager)
{
    process().recordManager = manager;
}

RecordManager* recordManager()
{
    return process().recordManager;
}

DataSession* openDBSession(std::string_view dictionaryFolder, Protocol* log)
{
    if (!database() && !createDataBase(dictionaryFolder, log))
        return nullptr;
    return &tableRegistry()->openSession();
}

bool selectDBSession(DataSession* session)
{
    return database() && tableRegistry()->selectSession(session);
}

DataSession* currentDBSession()
{
    return database() ? tableRegistry()->currentSession() : nullptr;
}

bool closeDBSession(DataSession* session)
{
    if (!database() || !tableRegistry()->closeSession(session))
        return false;
    if (tableRegistry()->sessions().size() <= 1)
        closeDataBase();
    return true;
}

bool closeDataBase()
{
    if (!database())
        return false;
    tableRegistry()->note("closing ...");
    tableRegistry()->closeAll();
    database()->dictionary.reset();
    tableRegistry()->note("closed\n");
    process().database.reset();
    return true;
}

TableStatus DBStatus()
{
    if (database())
        return database()->status;
    return process().creationFailure == TableStatus::Ok ? TableStatus::NoDatabase : process().creationFailure;
}

void setDBStatus(TableStatus status)
{
    if (database())
        database()->status = status;
}

TableStatus DBReset()
{
    return recordManager() ? recordManager()->reset() : TableStatus::Ok;
}

Protocol* DBProtocol()
{
    return database() ? &database()->log : nullptr;
}

DTable* openTable(std::string_view name, OpenFlags flags, std::string_view fileName, std::string_view folder,
                  std::string_view owner)
{
    return database() ? tableRegistry()->openTable({name, flags, fileName, folder, owner}) : nullptr;
}

bool closeTable(DTable* table)
{
    return database() && tableRegistry()->closeTable(table);
}

int DataBaseAgent::getCurSession()
{
    return database() ? tableRegistry()->indexOf(currentDBSession()) : -1;
}

int DataBaseAgent::getSessionCount()
{
    return database() ? static_cast<int>(tableRegistry()->sessions().size()) : -1;
}

DataSession* DataBaseAgent::getSession(int index)
{
    return index >= 0 && index < getSessionCount() ? tableRegistry()->sessions()[index].get() : nullptr;
}

std::vector<DTable*> DataBaseAgent::getTables()
{
    return database() ? tableRegistry()->tables() : std::vector<DTable*>();
}

DataDictionary* dataDictionary()
{
    return database() ? database()->dictionary.get() : nullptr;
}

std::optional<DFieldDef> getFieldDef(int number)
{
    return lookUpField(number);
}

std::optional<DFieldDef> getFieldDef(std::string_view name)
{
    return lookUpField(name);
}

bool existField(int number)
{
    return getFieldDef(number).has_value();
}

bool existField(std::string_view name)
{
    return getFieldDef(name).has_value();
}

std::unique_ptr<DField> getSystemField(int number)
{
    return fieldOf(getFieldDef(number));
}

std::unique_ptr<DField> getSystemField(std::string_view name)
{
    return fieldOf(getFieldDef(name));
}

bool beginTransaction()
{
    return database() && database()->transactions.begin();
}

bool endTransaction(Levels levels)
{
    return database() && database()->transactions.end(levels);
}

bool abortTransaction(Levels levels)
{
    return database() && database()->transactions.abort(levels);
}

int transactionLevel()
{
    return database() ? database()->transactions.level() : 0;
}

TransactionResult terminateTransaction(TableStatus workStatus)
{
    return database() ? database()->transactions.terminate(workStatus) : TransactionResult::Failed;
}

void setTransactionError(TableStatus status)
{
    if (database())
        database()->transactions.setError(status);
}

TableStatus transactionError()
{
    return database() ? database()->transactions.error() : TableStatus::Ok;
}

void setWaitBlockHandle(WaitBlockHandle handler)
{
    process().waitHandler = std::move(handler);
}

const WaitBlockHandle& getWaitBlockHandle()
{
    return process().waitHandler;
}

void setTerminateBlockHandle(TerminateBlockHandle handler)
{
    process().terminateHandler = std::move(handler);
}

const TerminateBlockHandle& getTerminateBlockHandle()
{
    return process().terminateHandler;
}

}  // namespace core
