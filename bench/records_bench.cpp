/*
 * Compares a record-file layer, driven by operation codes, with the same work done directly in
 * SQLite. Both sides take their bytes from recordOf, so keys and contents agree. The reads and
 * scans share one filled file and one filled table of 100,000 records, made on first use and kept
 * until the program ends, while the insert benchmarks make a new file on each pass. The reading
 * benchmarks check what they found and report a mismatch through SkipWithError, so a fast but
 * wrong run does not count as a result.
 */
#include "bench/harness/comparison.h"
#include "platform/records/btrcall.h"
#include "platform/records/tests/record_files.h"
#include "tests/support/folders.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <cstring>
#include <memory>
#include <random>

namespace {

namespace op = records::op;

// Keep this a multiple of 100: the number in a record is its index modulo 100, and the walks
// expect exactly kRecords / 100 matches, here 1,000.
constexpr int kRecords = 100'000;
constexpr int kInserts = 10'000;
constexpr int kRecordLength = 64;
// The letter k and seven digits. It must change together with the width in recordOf.
constexpr int kKeyLength = 8;
constexpr int kLookups = 1'000;

/// A record of 64 bytes: its key "k0000042", a 4-byte number, then filler.
std::string recordOf(int number)
{
    // Zero padding makes byte order equal to numeric order: k0000042 sorts before k0000100, which
    // it would not do as k42 and k100.
    std::string record = fmt::format("k{:07}", number);
    const auto value = static_cast<std::uint32_t>(number % 100);
    // The number is stored in the machine's own byte order. filteredWalk asks for a little-endian
    // 7, so the two agree on a little-endian machine.
    record.append(reinterpret_cast<const char*>(&value), 4);
    record.resize(kRecordLength, '.');
    return record;
}

/// An open record file with one unique key over the first 8 bytes.
class RecordFile : public records::test::RecordFile {
public:
    // Creates the file, then opens it, and throws if either step fails, so a constructed object is
    // always open. The key position counts from 1, unlike the offsets in filteredWalk, which count
    // from 0.
    explicit RecordFile(const std::string& path) : records::test::RecordFile(path)
    {
        if (create(records::test::creationBlock(kRecordLength, {{.position = 1, .length = kKeyLength}}, 0, 4096)) !=
                records::status::kOk ||
            open() != records::status::kOk)
            throw std::runtime_error("cannot make the record file");
    }

    // One transaction spans all the inserts, as in Table::fill, so the two sides are compared on
    // equal terms. The empty string only fills the buffer argument.
    void fill(int count)
    {
        std::string none;
        call(op::kBeginTransaction, none);
        for (int number = 0; number < count; ++number) {
            if (const int result = insert(recordOf(number)); result != records::status::kOk)
                throw std::runtime_error(fmt::format("cannot insert: status {}", result));
        }
        call(op::kEndTransaction, none);
    }
};

/// The same table by hand: a unique index over the key, the record beside it.
class Table {
public:
    // The object owns the connection, and a copy would close it a second time.
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;
    explicit Table(const std::string& path)
    {
        sqlite3_open(path.c_str(), &db_);
        sqlite3_exec(db_,
                     "CREATE TABLE t(id INTEGER PRIMARY KEY, k BLOB NOT NULL, data BLOB NOT NULL);"
                     "CREATE UNIQUE INDEX tk ON t(k)",
                     nullptr, nullptr, nullptr);
    }
    ~Table() { sqlite3_close(db_); }

    void fill(int count)
    {
        sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* insert = prepare("INSERT INTO t(k, data) VALUES (?1, ?2)");
        for (int number = 0; number < count; ++number) {
            const std::string record = recordOf(number);
            // SQLITE_STATIC makes SQLite keep the pointer without copying. That holds because
            // record lives past the step, and both parameters are bound again before the next one.
            sqlite3_bind_blob(insert, 1, record.data(), kKeyLength, SQLITE_STATIC);
            sqlite3_bind_blob(insert, 2, record.data(), kRecordLength, SQLITE_STATIC);
            if (sqlite3_step(insert) != SQLITE_DONE)
                throw std::runtime_error("cannot insert");
            // A statement that has been stepped refuses new bindings until it is reset.
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    }

    // The caller owns the statement and must finalize it before the Table goes, since
    // sqlite3_close refuses to close while one is left. SQL that does not compile gives null.
    sqlite3_stmt* prepare(const char* sql) const
    {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr);
        return statement;
    }

private:
    sqlite3* db_ = nullptr;
};

// The filled file and table call this while they are being built, so the folder is finished before
// them and destroyed after them.
const test::TempFolder& folder()
{
    static const test::TempFolder folder;
    return folder;
}

// The first call pays for the 100,000 inserts, so benchmarks call it before their timed loop.
// Later calls return the same object.
RecordFile& filledFile()
{
    static const auto file = [] {
        auto made = std::make_unique<RecordFile>(folder().path("filled.dat"));
        made->fill(kRecords);
        return made;
    }();
    return *file;
}

Table& filledTable()
{
    static const auto table = [] {
        auto made = std::make_unique<Table>(folder().path("filled.sqlite"));
        made->fill(kRecords);
        return made;
    }();
    return *table;
}

// The fixed seed gives both sides the same keys in the same order. Keys may repeat, but each
// exists, because the remainder stays below kRecords.
std::vector<std::string> soughtKeys()
{
    std::mt19937 random(151);
    std::vector<std::string> keys;
    for (int index = 0; index < kLookups; ++index)
        keys.push_back(recordOf(static_cast<int>(random() % kRecords)).substr(0, kKeyLength));
    return keys;
}

void keyedReads(benchmark::State& state)
{
    RecordFile& file = filledFile();
    const auto keys = soughtKeys();
    std::string data(kRecordLength, '\0');
    for (auto _ : state) {
        for (const std::string& sought : keys) {
            file.key.assign(sought);
            // Restores the full 64 bytes of room before each read, whatever length the previous
            // call left.
            data.resize(kRecordLength);
            if (file.call(op::kGetEqual, data) != 0)
                state.SkipWithError("a key was not found");
        }
    }
}

void keyedReadsByHand(benchmark::State& state)
{
    Table& table = filledTable();
    const auto keys = soughtKeys();
    sqlite3_stmt* lookup = table.prepare("SELECT data FROM t WHERE k = ?1");
    std::string data(kRecordLength, '\0');
    for (auto _ : state) {
        for (const std::string& sought : keys) {
            sqlite3_bind_blob(lookup, 1, sought.data(), kKeyLength, SQLITE_STATIC);
            if (sqlite3_step(lookup) != SQLITE_ROW)
                state.SkipWithError("a key was not found");
            // The blob pointer is valid only until the statement is stepped again or reset, so the
            // copy comes first.
            std::memcpy(data.data(), sqlite3_column_blob(lookup, 0), kRecordLength);
            sqlite3_reset(lookup);
        }
    }
    sqlite3_finalize(lookup);
}

// Shared by both instantiations of inserts and never set back, so no file name repeats and CREATE
// TABLE does not meet an existing table.
int filesMade = 0;

/// Inserts into a new file, which is made outside the time measured.
template <typename File>
void inserts(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        File file(folder().path(fmt::format("insert{}", ++filesMade)));
        state.ResumeTiming();
        // The file is destroyed at the end of the pass with the timer running, so its destructor
        // counts in the time as well.
        file.fill(kInserts);
    }
}

/// The records whose number (bytes 8 to 11) is 7: one in a hundred.
void filteredWalk(benchmark::State& state)
{
    RecordFile& file = filledFile();
    using records::test::littleEndian;
    // The condition compares the 4 bytes at offset 8 with 7, and the record is asked for whole:
    // kRecordLength bytes from offset 0. The zero byte is added as a char, because a string
    // literal would end at it.
    const std::string body = "EG" + littleEndian(4096, 2) + littleEndian(1, 2) + '\1' + littleEndian(4, 2) +
                             littleEndian(8, 2) + '\1' + '\0' + littleEndian(7, 4) + littleEndian(1, 2) +
                             littleEndian(1, 2) + littleEndian(kRecordLength, 2) + littleEndian(0, 2);
    // The leading length counts its own two bytes: the body is 25 bytes, so it holds 27.
    const std::string descriptor = littleEndian(static_cast<std::int64_t>(body.size()) + 2, 2) + body;
    std::string data;
    for (auto _ : state) {
        int found = 0;
        data.assign(kRecordLength, '\0');
        // Sets the position the walk starts from. Record 0 holds 0, not 7, so no match is lost by
        // leaving its result uncounted.
        file.call(op::kGetFirst, data);
        while (true) {
            // The same buffer carries the request in and the answer out, so the descriptor is
            // written again before each call. At 72 bytes it has room for the request and for a
            // whole record.
            data = descriptor;
            data.resize(kRecordLength + 8);
            const int result = file.call(op::kGetNextExtended, data);
            // Reaching the reject limit does not end the walk: nothing is counted and the next
            // call goes on. Any other nonzero status ends it, and the count below shows whether
            // that came too early.
            if (result != 0 && result != records::status::kRejectLimit)
                break;
            found += result == 0 ? 1 : 0;
        }
        if (found != kRecords / 100)
            state.SkipWithError("the walk found other records");
    }
}

void bareScan(benchmark::State& state)
{
    Table& table = filledTable();
    sqlite3_stmt* scan = table.prepare("SELECT data FROM t");
    const std::uint32_t wanted = 7;
    for (auto _ : state) {
        int found = 0;
        // Skips the 8 key bytes and compares the number, adding 1 for a match and 0 otherwise.
        // SQLite only hands over rows here; the filter runs in this loop.
        while (sqlite3_step(scan) == SQLITE_ROW)
            found += std::memcmp(static_cast<const char*>(sqlite3_column_blob(scan, 0)) + 8, &wanted, 4) == 0;
        sqlite3_reset(scan);
        if (found != kRecords / 100)
            state.SkipWithError("the scan found other records");
    }
    sqlite3_finalize(scan);
}

const bench::Comparison keyed{"records: a keyed read in 100,000 records against SQLite by hand", keyedReads,
                              keyedReadsByHand, 3};
const bench::Comparison inserting{"records: 10,000 inserts in one transaction against SQLite's own",
                                  inserts<RecordFile>, inserts<Table>, 2};
const bench::Comparison walking{"records: a filtered walk over 100,000 records against a bare SQLite scan",
                                filteredWalk, bareScan, 2};

}  // namespace
