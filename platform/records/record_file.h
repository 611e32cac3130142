#pragma once

// One record file as SQLite holds it: a table of records with one ordered blob column per key, and the file's
// structure and owner. See docs/formats/record-files.md.

#include "platform/records/file_spec.h"
#include "platform/records/sqlite.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace records {

/// A status for a SQLite result.
[[nodiscard]] int statusOf(int sqliteResult);

enum class Query {
    First,
    Last,
    Next,
    Previous,
    Equal,
    Greater,
    GreaterOrEqual,
    Less,
    LessOrEqual,
    WalkForward,
    WalkBackward,
};
inline constexpr int kQueryKinds = 11;

/// A row as the queries give it: columns position, data and, but for walks, the ordered key.
struct Row {
    std::int64_t position = 0;
    std::string data;
    std::string ordered;
};

/// Whether the row that a query stands on is one that a writer could have left: a position from 1, and a record of a
/// length that the file allows; with `ordered`, a blob in that column too. A changed byte that SQLite's checks pass
/// by can leave any other value, which is damage (status 2), never a record.
[[nodiscard]] bool isSoundRow(const Statement& row, const FileSpec& spec, std::optional<int> ordered = std::nullopt);

/// The position and the record of the row that a query stands on, each column read once; the record is valid until
/// the next step.
struct RowRead {
    bool sound = false;
    std::int64_t position = 0;
    std::string_view data;
};
[[nodiscard]] RowRead readRow(const Statement& row, const FileSpec& spec, std::optional<int> ordered = std::nullopt);

struct Owner {
    std::string salt;
    std::string hash;
    int access = 0;

    [[nodiscard]] bool isSet() const { return !hash.empty(); }
};

/// The statements of one record file on one connection, under one schema name.
class Store {
public:
    Store(Connection& connection, std::string schema, const FileSpec& spec);

    [[nodiscard]] Connection& connection() const { return connection_; }
    [[nodiscard]] const FileSpec& spec() const { return spec_; }

    /// A keyed query; bind ?1 the ordered key and ?2 the position where the query takes them.
    Statement* keyed(Query query, int key, int& result);
    Statement* byPosition(int& result);
    /// ?1 the data, ?2 onwards the ordered keys; returns the position it gave.
    Statement* insert(int& result);
    /// The same with the position given as the last parameter.
    Statement* insertAt(int& result);

    /// Inside a write transaction nobody else can insert, so positions can be counted here. Forgotten at its end.
    std::optional<std::int64_t> nextPosition;
    Statement* update(int& result);
    Statement* remove(int& result);
    Statement* count(int& result);
    Statement* owner(int& result);
    Statement* setOwner(int& result);

private:
    /// The statement of the slot, prepared from `sql()` the first time.
    template <typename Sql>
    Statement* cached(std::unique_ptr<Statement>& slot, Sql sql, int& result)
    {
        result = 0;
        if (!slot)
            slot = connection_.prepare(sql(), result);
        return slot.get();
    }

    Connection& connection_;
    std::string schema_;
    const FileSpec& spec_;
    std::vector<std::unique_ptr<Statement>> keyed_;
    std::array<std::unique_ptr<Statement>, 8> plain_;
};

/// Writes a new, empty record file of that structure. A SQLite result.
[[nodiscard]] int createRecordFile(const std::string& realPath, const FileSpec& spec);

/// Reads the structure of an open record file. A status.
[[nodiscard]] int readStructure(Connection& connection, const std::string& schema, FileSpec& spec);

}  // namespace records
