/*
 * Measures the growth of two operations on files: opening and saving a task file, and drawing
 * unique names in a folder that fills up. The first makes its file once and rewrites it in place;
 * the second starts each iteration with a new folder.
 */
#include "bench/harness/comparison.h"
#include "kernel/data/io/unique_name.h"
#include "kernel/data/taskfile/task_ini.h"
#include "platform/os/file_system.h"
#include "tests/support/folders.h"

namespace {

bench::Measurement readAndSave(int records)
{
    return [records](benchmark::State& state) {
        const test::TempFolder folder;
        core::SimpleTask orders;
        for (int number = 0; number < records; ++number)
            orders.add("PAYMENT").add({{"NUMBER", std::to_string(number)}, {"SUM", "12345"}, {"NOTE", "Rent for May"}});
        const std::string path = folder.write("orders.req", orders.toText().value());

        for (auto _ : state) {
            core::TaskINI task(path);
            const bool opened = task.open();
            // The short circuit keeps a task that did not open from being written over the file,
            // which the next iteration reads again.
            if (!opened || !task.writeFile(path))
                state.SkipWithError("the task file was not read and saved");
        }
    };
}

bench::Measurement drawNames(int names)
{
    return [names](benchmark::State& state) {
        for (auto _ : state) {
            const test::TempFolder folder;
            for (int drawn = 0; drawn < names; ++drawn) {
                // The file is created before the name is unlocked, so the folder already holds it
                // when the next name is drawn.
                if (!platform::File::create(core::makeAName(folder.path()).value()))
                    state.SkipWithError("the document was not created");
                core::unlockAName(true);
            }
        }
    };
}

// A hundred times the records may take 150 times as long, and below ten times the names 15 times:
// both allow half as much again over linear growth.
const bench::Comparison taskFile{"task file: reading and saving 100,000 records against 1,000", readAndSave(100'000),
                                 readAndSave(1'000), 150};
const bench::Comparison requestNames{"request names: 10,000 in one folder against 1,000", drawNames(10'000),
                                     drawNames(1'000), 15};

}  // namespace
