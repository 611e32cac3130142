/*
 * Measures how searches and row visits grow with the size of a table. The dBASE half writes a
 * queue file to a temporary folder, opens it again and searches it for a name it lacks, so that
 * the whole table is passed over; reading the same file in plain blocks is the baseline for time.
 * The in-memory half makes the same number of visits to a large and a small table, so that the
 * difference comes from the size alone.
 */
#include "bench/harness/comparison.h"
#include "kernel/data/tables/dbase/dbf_table.h"
#include "kernel/data/tables/markers/marker.h"
#include "kernel/data/tables/memory/memory_table.h"
#include "platform/os/file.h"
#include "platform/os/format_text.h"
#include "tests/support/folders.h"

#include <malloc.h>

namespace {

constexpr int kManyRows = 100'000;
constexpr int kFewRows = 1'000;

/// Rows of 300 bytes, like those of a queue.
class Queue : public core::DBFTable {
public:
    // The fields take 60 + 12 + 227 = 299 bytes, and the deletion flag that dBASE puts before each
    // row makes 300.
    Queue(const test::TempFolder& folder, bool sharing) : DBFTable(sharing)
    {
        newField(makeDef("HEAD", core::FT_DBF_CHAR, 60));
        newField(makeDef("SOURCE", core::FT_DBF_CHAR, 12));
        newField(makeDef("REST", core::FT_DBF_CHAR, 227));
        createStruct("QUEUE", core::OpenFlags::Usual, "queue.dbf", folder.path());
    }
};

void writeQueue(const test::TempFolder& folder, int rows)
{
    // Destroyed on return, before the caller opens the same file for its measurement.
    Queue queue(folder, false);
    queue.beginBatch();
    for (int row = 0; row < rows; ++row) {
        queue.field("SOURCE") = formatText("c%05d.req", row);
        queue.insertRecord();
    }
}

void searchInVain(benchmark::State& state, Queue& queue)
{
    // Each source ends in .req, so the name matches none, though it shares its first seven
    // characters with row 0. The status tells a true miss from a search that stopped on an error.
    if (queue.findFirstRec("SOURCE", "c00000.ans") || queue.status() != core::TableStatus::EndOfTable)
        state.SkipWithError("the search did not reach the end");
}

bench::Measurement missingSearch(bool sharing)
{
    return [sharing](benchmark::State& state) {
        const test::TempFolder folder;
        writeQueue(folder, kManyRows);
        Queue queue(folder, sharing);
        for (auto _ : state)
            searchInVain(state, queue);
    };
}

void bareRead(benchmark::State& state)
{
    const test::TempFolder folder;
    writeQueue(folder, kManyRows);
    auto file = platform::File::open(folder.path("queue.dbf"));
    std::string block(32'000, '\0');
    for (auto _ : state) {
        // The pass before left the file at its end, where a read gives nothing.
        file->seek(0);
        while (file->read(block) > 0U)
            benchmark::DoNotOptimize(block);
    }
}

bench::Measurement searchMemory(int rows)
{
    return [rows](benchmark::State& state) {
        const test::TempFolder folder;
        writeQueue(folder, rows);
        // Large blocks are mapped apart from the heap and counted only in hblkhd, so both figures
        // are needed.
        const auto allocated = [] { return static_cast<double>(mallinfo2().uordblks + mallinfo2().hblkhd); };
        for (auto _ : state) {
            const double before = allocated();
            Queue queue(folder, false);
            searchInVain(state, queue);
            // Read while `queue` is still alive, so whatever the table keeps after a search is
            // counted.
            state.counters[bench::kBytesCounter] = allocated() - before;
        }
    };
}

/// Visits a thousand rows, spread over a table in which every other row is marked.
bench::Measurement visitRows(int rows, bool (*visit)(core::TCollectionMarker&, core::Position))
{
    return [=](benchmark::State& state) {
        core::MemoryTable table;
        table.newField(table.makeDef("ID", core::FT_LONG));
        table.createStruct("LIST");
        core::TCollectionMarker marker(table);
        for (int row = 0; row < rows; ++row) {
            table.insertRecord();
            if (row % 2 == 0)
                marker.mark();
        }
        // The division comes first: 100,000 rows give 100 | 1 = 101, and 1,000 rows give 1. An odd
        // stride makes the visits alternate between marked and unmarked rows; an even one would
        // meet only one sort.
        const int stride = rows / kFewRows | 1;
        for (auto _ : state) {
            for (int visited = 0; visited < kFewRows; ++visited)
                benchmark::DoNotOptimize(visit(marker, 1 + visited * stride % rows));
        }
    };
}

bool goToRow(core::TCollectionMarker& marker, core::Position position)
{
    return marker.table().goToPos(position);
}

bool askMarker(core::TCollectionMarker& marker, core::Position position)
{
    // isMark answers for the table's current row, so the position must be set first.
    marker.table().setRelPos(position);
    return marker.isMark();
}

const bench::Comparison search{"dBASE: a miss in 100,000 rows against reading the file", missingSearch(false), bareRead,
                               4};
const bench::Comparison sharedSearch{"dBASE: the same in network mode", missingSearch(true), bareRead, 8};
const bench::Comparison memory{"dBASE: memory of a search in 100,000 rows against 1,000", searchMemory(kManyRows),
                               searchMemory(kFewRows), 1.2};
const bench::Comparison positions{"memory table: goToPos among 100,000 rows against 1,000",
                                  visitRows(kManyRows, goToRow), visitRows(kFewRows, goToRow), 2};
const bench::Comparison marks{"marker: a look-up among 100,000 rows against 1,000", visitRows(kManyRows, askMarker),
                              visitRows(kFewRows, askMarker), 2};

}  // namespace
