/*
 * Builds the SQL that a Store prepares for one record file, writes the tables that this SQL relies
 * on, and checks what comes back from them. createRecordFile lays down the columns k0, k1 and so
 * on, the indexes and the single row of the table "file"; readStructure later takes the marker,
 * the version and the creation block from there. A Store prepares each statement on first use and
 * keeps it, and readRow judges the row a statement stands on before its values are used.
 * createRecordFile returns a raw SQLite result, which statusOf can translate, while readStructure
 * already returns a status.
 */
#include "platform/records/record_file.h"

#include "platform/records/btrcall.h"

#include <fmt/format.h>
#include <sqlite3.h>

namespace records {
namespace {

// "Rec1" in the file's header marks a record file of this layout.
constexpr std::int64_t kApplicationId = 0x52656331;
// Stored as user_version at creation and compared for equality by readStructure, so raising it
// makes files of the former number read as kNotARecordFile.
constexpr int kLayoutVersion = 1;

std::string keyColumn(int key)
{
    return fmt::format("k{}", key);
}

// Gives the SQL for one way of moving along a key. With duplicates, place is the pair of key and
// position: after (5, 2) come (5, 7) and then (6, 1), while a test on the key alone would jump
// from (5, 2) straight to (6, 1).
std::string keyedSql(const std::string& schema, Query query, int key, bool unique)
{
    // A unique key is an order of its own; duplicates follow their positions.
    const std::string k = keyColumn(key);
    // A walk passes over many records and wants the ordered key of none.
    const bool walking = query == Query::WalkForward || query == Query::WalkBackward;
    // For key 1 this selects position, data, k1. A walk's row ends at column 1, so its reader must
    // not ask readRow to check an ordered column.
    const std::string select =
        fmt::format("SELECT position, data{0} FROM \"{1}\".records", walking ? "" : ", " + k, schema);
    const std::string ascending = unique ? fmt::format(" ORDER BY {0}", k) : fmt::format(" ORDER BY {0}, position", k);
    // The position is reversed together with the key, which makes the way back the exact mirror of
    // the way forward: Last gives the highest position among equal keys.
    const std::string descending =
        unique ? fmt::format(" ORDER BY {0} DESC", k) : fmt::format(" ORDER BY {0} DESC, position DESC", k);
    const std::string after =
        unique ? fmt::format(" WHERE {0} > ?1", k) : fmt::format(" WHERE ({0}, position) > (?1, ?2)", k);
    const std::string before =
        unique ? fmt::format(" WHERE {0} < ?1", k) : fmt::format(" WHERE ({0}, position) < (?1, ?2)", k);
    switch (query) {
    case Query::First:
        return select + ascending + " LIMIT 1";
    case Query::Last:
        return select + descending + " LIMIT 1";
    case Query::Next:
        return select + after + ascending + " LIMIT 1";
    case Query::Previous:
        return select + before + descending + " LIMIT 1";
    case Query::Equal:
        return select + fmt::format(" WHERE {0} = ?1", k) + ascending + " LIMIT 1";
    case Query::Greater:
        return select + fmt::format(" WHERE {0} > ?1", k) + ascending + " LIMIT 1";
    case Query::GreaterOrEqual:
        return select + fmt::format(" WHERE {0} >= ?1", k) + ascending + " LIMIT 1";
    // Less and LessOrEqual sort downwards so that LIMIT 1 picks the nearest key below, not the
    // lowest in the file.
    case Query::Less:
        return select + fmt::format(" WHERE {0} < ?1", k) + descending + " LIMIT 1";
    case Query::LessOrEqual:
        return select + fmt::format(" WHERE {0} <= ?1", k) + descending + " LIMIT 1";
    // Without a LIMIT, one statement is stepped from record to record instead of being searched
    // anew for each.
    case Query::WalkForward:
        return select + after + ascending;
    case Query::WalkBackward:
        return select + before + descending;
    }
    return {};
}

// For two keys this gives ", k0, k1" without a prefix, and ", ?2, ?3" with the prefix "?" and 2 as
// first parameter. Each item brings its own comma, so a file without keys adds nothing to the list
// it is appended to.
std::string keyColumns(const FileSpec& spec, const std::string& prefix, int firstParameter)
{
    std::string columns;
    for (std::size_t key = 0; key < spec.keys.size(); ++key)
        columns += fmt::format(", {}{}", prefix.empty() ? keyColumn(static_cast<int>(key)) : prefix,
                               prefix.empty() ? "" : std::to_string(firstParameter + static_cast<int>(key)));
    return columns;
}

}  // namespace

int statusOf(int sqliteResult)
{
    // Connections report extended codes, whose low byte is the primary one:
    // SQLITE_CONSTRAINT_UNIQUE is 2067, or 0x813, and 0x13 is SQLITE_CONSTRAINT. Without the mask
    // it would fall through to kIoError.
    switch (sqliteResult & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE:
        return status::kOk;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return status::kFileLocked;
    case SQLITE_CONSTRAINT:
        return status::kDuplicateKey;
    case SQLITE_FULL:
        return status::kDiskFull;
    case SQLITE_READONLY:
        return status::kAccessDenied;
    case SQLITE_CANTOPEN:
        return status::kFileNotFound;
    case SQLITE_NOTADB:
        return status::kNotARecordFile;
    // SQLITE_CORRUPT ends here too, so damage that SQLite finds and damage that readRow finds can
    // be given the same status.
    default:
        return status::kIoError;
    }
}

RowRead readRow(const Statement& row, const FileSpec& spec, std::optional<int> ordered)
{
    // A record of another type than the writer's reads, converted, as a record of a length that the file does not
    // allow, so that a walk pays for no more than the values it needs. A position must be an integer: one stored as a
    // blob or a text would read, converted, as another number. A column's type tells what was stored only before its
    // value is read.
    if ((ordered && row.type(*ordered) != SQLITE_BLOB) || row.type(0) != SQLITE_INTEGER)
        return {};
    const RowRead read{.sound = true, .position = row.integer(0), .data = row.blob(1)};
    // recordLength is the exact size in a fixed file but only the minimum in a variable one. With
    // a fixed length of 16, a record of 5 bytes does not fit.
    const std::size_t length = read.data.size();
    const auto fixed = static_cast<std::size_t>(spec.recordLength);
    const bool fits =
        spec.isVariable() ? length >= fixed && length <= static_cast<std::size_t>(kMaxRecordLength) : length == fixed;
    return read.position > 0 && fits ? read : RowRead{};
}

bool isSoundRow(const Statement& row, const FileSpec& spec, std::optional<int> ordered)
{
    return readRow(row, spec, ordered).sound;
}

// The connection and the spec are held by reference and must outlive the Store. The slots are
// counted here once, so the spec's keys must not grow afterwards.
Store::Store(Connection& connection, std::string schema, const FileSpec& spec)
    : connection_(connection), schema_(std::move(schema)), spec_(spec), keyed_(spec.keys.size() * kQueryKinds)
{}

// The key must be an index into spec_.keys. Slots lie key by key: Equal is 4, so for key 1 it has
// slot 1 * 11 + 4 = 15. The Store keeps ownership; after a failed prepare the slot stays empty and
// the next call tries again.
Statement* Store::keyed(Query query, int key, int& result)
{
    return cached(
        keyed_[static_cast<std::size_t>(key * kQueryKinds + static_cast<int>(query))],
        [&] { return keyedSql(schema_, query, key, !spec_.keys[static_cast<std::size_t>(key)].duplicates); }, result);
}

Statement* Store::byPosition(int& result)
{
    return cached(
        plain_[0],
        [&] { return fmt::format("SELECT position, data FROM \"{}\".records WHERE position = ?1", schema_); }, result);
}

// With positions 1 to 5 and next_position 1, the new record gets max(1, 6) = 6. If 5 is then
// deleted first, next_position is 6 and the result is still 6, not 5. An empty, unused file starts
// at 1.
Statement* Store::insert(int& result)
{
    return cached(
        plain_[1],
        [&] {
            return fmt::format("INSERT INTO \"{0}\".records(position, data{1}) VALUES ((SELECT max(next_position,"
                               " coalesce((SELECT max(position) FROM \"{0}\".records), 0) + 1) FROM \"{0}\".file),"
                               " ?1{2}) RETURNING position",
                               schema_, keyColumns(spec_, {}, 0), keyColumns(spec_, "?", 2));
        },
        result);
}

// The position follows the keys: with two keys, ?1 is the data, ?2 and ?3 the keys and ?4 the
// position. Nothing is returned, so a successful step gives SQLITE_DONE at once.
Statement* Store::insertAt(int& result)
{
    return cached(
        plain_[7],
        [&] {
            return fmt::format("INSERT INTO \"{}\".records(data{}, position) VALUES (?1{}, ?{})", schema_,
                               keyColumns(spec_, {}, 0), keyColumns(spec_, "?", 2), spec_.keys.size() + 2);
        },
        result);
}

// Every key column is assigned, so all must be bound: an unbound one is null and fails its NOT
// NULL.
Statement* Store::update(int& result)
{
    // ?1 the position, ?2 the data, ?3 onwards the ordered keys.
    return cached(
        plain_[2],
        [&] {
            std::string assignments;
            for (std::size_t key = 0; key < spec_.keys.size(); ++key)
                assignments += fmt::format(", {} = ?{}", keyColumn(static_cast<int>(key)), key + 3);
            return fmt::format("UPDATE \"{}\".records SET data = ?2{} WHERE position = ?1", schema_, assignments);
        },
        result);
}

Statement* Store::remove(int& result)
{
    return cached(
        plain_[3], [&] { return fmt::format("DELETE FROM \"{}\".records WHERE position = ?1", schema_); }, result);
}

Statement* Store::count(int& result)
{
    return cached(
        plain_[4], [&] { return fmt::format("SELECT count(*) FROM \"{}\".records", schema_); }, result);
}

// Salt and hash are null until an owner is set, and Statement::blob gives a null as an empty view.
Statement* Store::owner(int& result)
{
    return cached(
        plain_[5], [&] { return fmt::format("SELECT owner_salt, owner_hash, owner_access FROM \"{}\".file", schema_); },
        result);
}

Statement* Store::setOwner(int& result)
{
    return cached(
        plain_[6],
        [&] {
            return fmt::format("UPDATE \"{}\".file SET owner_salt = ?1, owner_hash = ?2, owner_access = ?3", schema_);
        },
        result);
}

// The tables and the creation block are written in one transaction. A return before the COMMIT
// closes the connection, and SQLite rolls them back.
int createRecordFile(const std::string& realPath, const FileSpec& spec)
{
    int result = SQLITE_OK;
    const auto connection = Connection::open(realPath, Connection::Mode::ReadWriteCreate, result);
    if (!connection)
        return result;
    // The records lie in the order of key 0, so that a walk along it reads the file from end to end. A new record
    // takes the position after the highest, and after any deleted one: no position is given twice.
    std::string schema = fmt::format("PRAGMA application_id = {}; PRAGMA user_version = {}; BEGIN;"
                                     "CREATE TABLE file(creation BLOB NOT NULL, owner_salt BLOB, owner_hash BLOB,"
                                     " owner_access INTEGER NOT NULL DEFAULT 0,"
                                     " next_position INTEGER NOT NULL DEFAULT 1);"
                                     "CREATE TABLE records(position INTEGER NOT NULL, data BLOB NOT NULL",
                                     kApplicationId, kLayoutVersion);
    for (std::size_t key = 0; key < spec.keys.size(); ++key)
        schema += fmt::format(", {} BLOB NOT NULL", keyColumn(static_cast<int>(key)));
    // Equal values of key 0 need the position in the primary key to stay distinct. The separate
    // index finds a record by position and keeps positions unique.
    if (spec.keys.empty())
        schema += ", PRIMARY KEY(position)) WITHOUT ROWID;";
    else
        schema += fmt::format(", PRIMARY KEY(k0{})) WITHOUT ROWID; CREATE UNIQUE INDEX positions ON records(position);",
                              spec.keys.front().duplicates ? ", position" : "");
    // Key 0 is the table's own order, so indexes start at key 1. A unique index is what turns a
    // repeated key into SQLITE_CONSTRAINT.
    for (std::size_t key = 1; key < spec.keys.size(); ++key)
        schema +=
            spec.keys[key].duplicates
                ? fmt::format("CREATE INDEX key{0} ON records({1}, position);", key, keyColumn(static_cast<int>(key)))
                : fmt::format("CREATE UNIQUE INDEX key{0} ON records({1});", key, keyColumn(static_cast<int>(key)));
    // Deleting position 5 while next_position is 1 raises it to 6; deleting 3 afterwards leaves it
    // at 6.
    schema += "CREATE TRIGGER counting AFTER DELETE ON records BEGIN"
              " UPDATE file SET next_position = old.position + 1 WHERE next_position <= old.position; END;";
    if ((result = connection->execute(schema)) != SQLITE_OK)
        return result;
    auto insert = connection->prepare("INSERT INTO file(creation) VALUES (?1)", result);
    if (!insert)
        return result;
    {
        // The block ends this Use before the statement is destroyed below, since its destructor
        // still resets the statement.
        const Use use(*insert);
        use->bind(1, std::string_view(spec.creationBlock));
        if ((result = use->step()) != SQLITE_DONE)
            return result;
    }
    insert.reset();
    return connection->execute("COMMIT");
}

int readStructure(Connection& connection, const std::string& schema, FileSpec& spec)
{
    int result = SQLITE_OK;
    const auto pragma = [&](std::string_view name) -> std::optional<std::int64_t> {
        const auto statement = connection.prepare(fmt::format("PRAGMA \"{}\".{}", schema, name), result);
        if (!statement)
            return std::nullopt;
        const Use use(*statement);
        if ((result = use->step()) != SQLITE_ROW)
            return std::nullopt;
        return use->integer(0);
    };
    const auto application = pragma("application_id");
    const auto version = application ? pragma("user_version") : std::nullopt;
    if (!version)
        return statusOf(result);
    if (*application != kApplicationId || *version != kLayoutVersion)
        return status::kNotARecordFile;

    const auto creation = connection.prepare(fmt::format("SELECT creation FROM \"{}\".file", schema), result);
    if (!creation)
        return statusOf(result);
    const Use use(*creation);
    // A table without its row has no creation block and is no record file; a failed step keeps its
    // own status.
    if ((result = use->step()) != SQLITE_ROW)
        return result == SQLITE_DONE ? status::kNotARecordFile : statusOf(result);
    // The view points into SQLite's row, so the block must be parsed while the Use still holds the
    // statement there.
    return readCreationBlock(use->blob(0), spec) == status::kOk ? status::kOk : status::kNotARecordFile;
}

}  // namespace records
