#include "platform/records/sqlite.h"

#include "platform/records/multi_file_commit.h"

#include <sqlite3.h>

#include <chrono>
#include <thread>

namespace records {
namespace {

constexpr std::chrono::milliseconds kLockPoll{1};

}  // namespace

std::unique_ptr<Connection> Connection::open(const std::string& realPath, Mode mode, int& result)
{
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE |
                      (mode == Mode::ReadWriteCreate ? SQLITE_OPEN_CREATE : 0);
    sqlite3* db = nullptr;
    result = sqlite3_open_v2(realPath.c_str(), &db, flags, multiFileVfs());
    if (result != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    auto connection = std::unique_ptr<Connection>(new Connection(db));
    connection->setPatience(kUsualPatience);
    // A damaged file must end in a status, never in a fault. A commit over several files needs each journal synced
    // before its file is written, and a change that was answered must outlast a power cut: EXTRA syncs the folder
    // once the journal is deleted, so that it cannot come back and be played back.
    result = connection->execute(
        "PRAGMA cell_size_check=ON; PRAGMA trusted_schema=OFF; PRAGMA cache_size=-16384; PRAGMA synchronous=EXTRA");
    if (result != SQLITE_OK)
        return nullptr;
    // The file's own journal mode is not trusted: a commit over several files is whole only with a rollback journal
    // that is deleted at the commit.
    auto journalMode = connection->prepare("PRAGMA journal_mode=DELETE", result);
    if (!journalMode)
        return nullptr;
    // It does not take while another program holds the file in the write-ahead mode, or where the file cannot be
    // written: the file cannot be opened, for as long as that lasts (status 2, not a lock that would pass).
    result = journalMode->step();
    if ((result & 0xFF) == SQLITE_BUSY || (result == SQLITE_ROW && journalMode->text(0) != "delete"))
        result = SQLITE_IOERR;
    if (result != SQLITE_ROW)
        return nullptr;
    return connection;
}

Connection::~Connection()
{
    sqlite3_close_v2(db_);
}

int Connection::execute(std::string_view sql)
{
    // Statement after statement, without a copy of the text, so that an exhausted heap cannot stop a rollback.
    const char* at = sql.data();
    const char* const end = at + sql.size();
    while (at < end) {
        sqlite3_stmt* statement = nullptr;
        const char* rest = end;
        int result = sqlite3_prepare_v2(db_, at, static_cast<int>(end - at), &statement, &rest);
        if (result != SQLITE_OK)
            return result;
        if (!statement)
            break;  // blanks or a comment
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
        }
        sqlite3_finalize(statement);
        if (result != SQLITE_DONE)
            return result;
        at = rest;
    }
    return SQLITE_OK;
}

std::unique_ptr<Statement> Connection::prepare(std::string_view sql, int& result)
{
    sqlite3_stmt* statement = nullptr;
    result = sqlite3_prepare_v3(db_, sql.data(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &statement,
                                nullptr);
    if (result != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return std::make_unique<Statement>(statement);
}

void Connection::setPatience(std::chrono::milliseconds patience)
{
    patience_ = patience;
    sqlite3_busy_handler(db_, waitForLock, this);
}

// A workstation that writes record after record leaves readers only short gaps between its commits: a waiter that
// looks again often finds one, where SQLite's own waiting, ever longer, would miss them.
int Connection::waitForLock(void* connection, int tries)
{
    if (tries * kLockPoll >= static_cast<Connection*>(connection)->patience_)
        return 0;
    std::this_thread::sleep_for(kLockPoll);
    return 1;
}

bool Connection::inTransaction() const
{
    return sqlite3_get_autocommit(db_) == 0;
}

int Connection::changes() const
{
    return sqlite3_changes(db_);
}

Statement::~Statement()
{
    sqlite3_finalize(statement_);
}

Statement& Statement::bind(int index, std::int64_t value)
{
    sqlite3_bind_int64(statement_, index, value);
    return *this;
}

Statement& Statement::bind(int index, std::string_view bytes)
{
    // An empty blob is still a blob, not a null.
    static const char kNothing = 0;
    sqlite3_bind_blob(statement_, index, bytes.empty() ? &kNothing : bytes.data(), static_cast<int>(bytes.size()),
                      SQLITE_STATIC);
    return *this;
}

Statement& Statement::bindText(int index, std::string_view text)
{
    sqlite3_bind_text(statement_, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    return *this;
}

int Statement::step()
{
    return sqlite3_step(statement_);
}

void Statement::reset()
{
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

std::int64_t Statement::integer(int column) const
{
    return sqlite3_column_int64(statement_, column);
}

std::string_view Statement::blob(int column) const
{
    const void* bytes = sqlite3_column_blob(statement_, column);
    const int size = sqlite3_column_bytes(statement_, column);
    return bytes ? std::string_view(static_cast<const char*>(bytes), static_cast<std::size_t>(size))
                 : std::string_view();
}

std::string_view Statement::text(int column) const
{
    const unsigned char* text = sqlite3_column_text(statement_, column);
    return text ? std::string_view(reinterpret_cast<const char*>(text)) : std::string_view();
}

int Statement::type(int column) const
{
    return sqlite3_column_type(statement_, column);
}

bool Statement::isNull(int column) const
{
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

}  // namespace records
