/*
 * Runs startup_probe as a child process and takes either the time of the whole run or the peak
 * memory the system reports for it. The installation it starts on is filled once, on first use,
 * and shared by the comparisons that need it. Each measurement fetches its arguments before its
 * timed loop, so the filling stays out of the figures. A child that does not exit with 0 turns the
 * measurement into an error.
 */
#include "account/query_table.h"
#include "account/user.h"
#include "bench/harness/application.h"
#include "bench/harness/comparison.h"
#include "platform/os/file_system.h"
#include "platform/os/format_text.h"
#include "tests/support/shell/practice.h"

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

extern char** environ;

namespace {

using account::QueueBase;

constexpr int kArchivedOrders = 100'000;
constexpr int kPreparedOrders = 100;
const shell::Credentials kClerk{"bench", "bench"};

void fill(const test::Practice& practice)
{
    // Destroyed in reverse order, so the person is logged out before the application goes. The
    // queue calls below run between the two.
    const bench::Application application;
    practice.addPerson(kClerk, account::Right::Administrator);
    const test::LoggedIn person(practice);
    for (int number = 0; number < kPreparedOrders; ++number) {
        const std::string path = account::getSendPath() + formatText("p%05d.req", number);
        if (!platform::writeFile(path, "[PAYMENT]\r\nSUM = 1,00\r\n") ||
            !account::appendTask(path, 16, "order", QueueBase::Outgoing))
            std::abort();
    }
    account::QueryTable archive(QueueBase::OutgoingArchive);
    archive.beginBatch();
    for (int number = 0; number < kArchivedOrders; ++number) {
        // The row object is reused for each record, so it is cleared first. Number 0 becomes id 1
        // with the source a0000000.req.
        const account::QueueRow row = archive.row();
        row.clear();
        row.setId(number + 1);
        row.setType(16);
        row.setStatus(account::QueueStatus::Sent);
        row.setSource(formatText("a%07d.req", number));
        row.setComment(formatText("N %d", number));
        if (!archive.insertRecord(false))
            std::abort();
    }
    if (!archive.endBatch())
        std::abort();
}

/// A practice installation with a long archive and a short preparation queue; made once.
const test::Practice& busyOffice()
{
    static const test::Practice practice;
    // The comma gives the void call a value, so that a static can hold it and the filling runs
    // only once, after the installation exists.
    static const bool filled = (fill(practice), true);
    static_cast<void>(filled);
    return practice;
}

struct Run {
    bool ended = false;
    double peakBytes = 0;
};

Run runProbe(std::vector<std::string> arguments)
{
    arguments.insert(arguments.begin(), test::binPath("bench_support/startup_probe"));
    // The pointers lead into the strings of `arguments`, which must not be changed from here until
    // the child is spawned.
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv.front(), nullptr, nullptr, argv.data(), environ) != 0)
        return {};
    int status = 0;
    rusage usage{};
    // Gives the usage of this one child. RUSAGE_CHILDREN would give the largest of all children so
    // far, and a small run after a big one would look big.
    if (wait4(pid, &status, 0, &usage) != pid)
        return {};
    // Linux counts ru_maxrss in kilobytes: 50,000 becomes 51,200,000 bytes. A child killed by a
    // signal has not ended well, whatever its status holds.
    return {WIFEXITED(status) && WEXITSTATUS(status) == 0, usage.ru_maxrss * 1024.0};
}

std::vector<std::string> frontdesk()
{
    return {busyOffice().storedPath(), kClerk.name, kClerk.password};
}

std::vector<std::string> printJob()
{
    return {"--job", busyOffice().storedPath(), kClerk.name, kClerk.password};
}

std::vector<std::string> emptyWindow()
{
    return {"--empty"};
}

// Takes the function and not its result, because the table below is built before main, when no
// installation should be made yet.
bench::Measurement startTime(std::vector<std::string> (*program)())
{
    return [program](benchmark::State& state) {
        const std::vector<std::string> arguments = program();
        for (auto _ : state) {
            if (!runProbe(arguments).ended)
                return state.SkipWithError("the start did not end well");
        }
    };
}

bench::Measurement startMemory(std::vector<std::string> (*program)())
{
    return [program](benchmark::State& state) {
        const std::vector<std::string> arguments = program();
        for (auto _ : state) {
            const Run run = runProbe(arguments);
            if (!run.ended)
                return state.SkipWithError("the start did not end well");
            // Each pass overwrites the counter, so the last run's figure stays.
            state.counters[bench::kBytesCounter] = run.peakBytes;
        }
    };
}

const bench::Comparison comparisons[] = {
    {"start: main window over 100,000 archived, against an empty window", startTime(frontdesk), startTime(emptyWindow),
     3},
    {"start: its memory, against an empty window's", startMemory(frontdesk), startMemory(emptyWindow), 2},
    // The main window's start leaves the sweep to a thread behind the window; a start without the window sweeps first.
    {"start: a job without the window, which sweeps first, against the window", startTime(printJob),
     startTime(frontdesk), 1.5},
    {"start: the job's memory, against the window's", startMemory(printJob), startMemory(frontdesk), 1.2},
};

}  // namespace
