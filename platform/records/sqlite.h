#pragma once

// A thin owner of SQLite's connections and statements. Nothing here knows record files.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace records {

class Statement;

/// One SQLite connection. Every failure is a SQLite result code; see code().
class Connection {
public:
    enum class Mode { ReadWrite, ReadWriteCreate };

    /// Null when the file cannot be opened; `result` then holds why.
    [[nodiscard]] static std::unique_ptr<Connection> open(const std::string& realPath, Mode mode, int& result);

    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    /// Runs statements that return no rows. The SQLite result.
    int execute(std::string_view sql);

    [[nodiscard]] std::unique_ptr<Statement> prepare(std::string_view sql, int& result);

    [[nodiscard]] bool inTransaction() const;

    /// How long a statement waits for another connection's lock before it fails with SQLITE_BUSY.
    void setPatience(std::chrono::milliseconds patience);
    static constexpr std::chrono::milliseconds kUsualPatience{1000};
    [[nodiscard]] int changes() const;
    [[nodiscard]] sqlite3* handle() const { return db_; }

private:
    explicit Connection(sqlite3* db) : db_(db) {}
    static int waitForLock(void* connection, int tries);

    sqlite3* db_;
    std::chrono::milliseconds patience_ = kUsualPatience;
};

/// A prepared statement. It is reset after every use, so that no read transaction outlives a call.
class Statement {
public:
    Statement(sqlite3_stmt* statement) : statement_(statement) {}
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, std::string_view bytes);  ///< As a blob; the bytes must outlive the step.
    Statement& bindText(int index, std::string_view text);

    /// SQLITE_ROW, SQLITE_DONE or a failure.
    int step();
    void reset();

    [[nodiscard]] std::int64_t integer(int column) const;
    [[nodiscard]] std::string_view blob(int column) const;
    [[nodiscard]] std::string_view text(int column) const;
    [[nodiscard]] bool isNull(int column) const;
    /// SQLITE_INTEGER, SQLITE_BLOB, ...
    [[nodiscard]] int type(int column) const;

private:
    sqlite3_stmt* statement_;
};

/// Resets a statement when it goes out of scope.
class Use {
public:
    explicit Use(Statement& statement) : statement_(statement) {}
    ~Use() { statement_.reset(); }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    Statement* operator->() const { return &statement_; }
    Statement& operator*() const { return statement_; }

private:
    Statement& statement_;
};

}  // namespace records
