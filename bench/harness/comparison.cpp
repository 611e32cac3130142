/*
 * Collects comparisons while static objects are constructed, then measures those whose names match
 * the filter and prints a table row for each. Every measurement goes through Google Benchmark by
 * itself, with a reporter that keeps one figure instead of printing it. A figure of 0 stands for a
 * failure all the way up to report, where it becomes a miss.
 */
#include "bench/harness/comparison.h"

#include <fmt/core.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <vector>

namespace bench {
namespace {

struct Entry {
    std::string name;
    Measurement subject, baseline;
    double highestRatio;
    Runs runs;
};

// The static is built on first use, so comparisons in other source files can register themselves
// whatever order those files are initialised in.
std::vector<Entry>& entries()
{
    static std::vector<Entry> all;
    return all;
}

struct Figure {
    enum class Unit { Seconds, Bytes, Reads };

    double value = 0;
    Unit unit = Unit::Seconds;

    std::string text() const
    {
        if (unit == Unit::Reads)
            return fmt::format("{} reads", value);
        if (unit == Unit::Bytes)
            return fmt::format("{:.1f} MB", value / 1e6);
        // Times are in seconds: 0.0005 prints as 500.000 us and 0.25 as 250.00 ms.
        if (value < 1e-3)
            return fmt::format("{:.3f} us", value * 1e6);
        return fmt::format("{:.2f} ms", value * 1e3);
    }
};

class FigureReporter : public benchmark::BenchmarkReporter {
public:
    Figure figure;

    bool ReportContext(const Context&) override { return true; }

    // A failed run leaves the figure at 0. Otherwise the bytes counter goes before the reads
    // counter, and time is the fallback: 2 s over 4 iterations give 0.5 s.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        const Run& run = runs.front();
        if (run.error_occurred)
            fmt::print(stderr, "{}\n", run.error_message);
        else if (const auto bytes = run.counters.find(kBytesCounter); bytes != run.counters.end())
            figure = {bytes->second.value, Figure::Unit::Bytes};
        else if (const auto reads = run.counters.find(kReadsCounter); reads != run.counters.end())
            figure = {reads->second.value, Figure::Unit::Reads};
        else
            figure = {run.real_accumulated_time / static_cast<double>(run.iterations)};
    }
};

Figure measure(const Measurement& measurement, bool once = false)
{
    // The library's list of benchmarks is global, so without this the measurements taken before
    // would run again.
    benchmark::ClearRegisteredBenchmarks();
    // Real time also covers work done in other threads and child processes, which this thread's
    // CPU time would miss.
    auto* registered = benchmark::RegisterBenchmark("measurement", measurement)->UseRealTime();
    if (once)
        registered->Iterations(1);
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return reporter.figure;
}

/// Nothing, as a failed run gives, when any run failed.
Figure median(std::vector<Figure> figures)
{
    if (std::ranges::any_of(figures, [](const Figure& figure) { return figure.value <= 0; }))
        return {};
    std::ranges::sort(figures, {}, &Figure::value);
    const std::size_t middle = figures.size() / 2;
    if (figures.size() % 2 == 1)
        return figures[middle];
    // An even count has no middle one: 2, 4, 6 and 9 ms give (4 + 6) / 2 = 5 ms.
    return {(figures[middle - 1].value + figures[middle].value) / 2, figures[middle].unit};
}

/// The baseline and the subject in turn, so that a change in the machine's load falls on both alike.
std::pair<Figure, Figure> measureBoth(const Entry& entry)
{
    if (entry.runs.count <= 0) {
        // The baseline runs first but is returned second, as report unpacks the subject first.
        const Figure baseline = measure(entry.baseline);
        return {measure(entry.subject), baseline};
    }
    std::vector<Figure> subjects, baselines;
    for (int run = 0; run < entry.runs.count; ++run) {
        baselines.push_back(measure(entry.baseline, true));
        subjects.push_back(measure(entry.subject, true));
    }
    // Each run on the standard error, which the table leaves alone, to show how far they spread.
    for (const auto* figures : {&subjects, &baselines}) {
        std::string line = figures == &subjects ? "  runs of the subject: " : "  runs of the baseline:";
        for (const Figure& figure : *figures)
            line += ' ' + figure.text();
        fmt::print(stderr, "{}\n", line);
    }
    return {median(subjects), median(baselines)};
}

void report(const Entry& entry)
{
    const auto [subject, baseline] = measureBoth(entry);
    const double ratio = subject.value / baseline.value;
    // A failed subject gives a ratio of 0, a failed baseline infinity and two failures NaN; none
    // of them passes. Without the test against 0 a failed subject would look infinitely fast.
    const bool met = ratio > 0 && ratio <= entry.highestRatio;
    fmt::print("{:<68} {:>12} {:>12} {:>8.2f} {:>8}{}\n", entry.name, subject.text(), baseline.text(), ratio,
               entry.highestRatio, met ? "" : "  MISSED");
    std::fflush(stdout);
}

}  // namespace

double takePeakBytes()
{
    std::ifstream status("/proc/self/status");
    std::string word;
    // If the label is not found, the stream has ended, the read below fails and the result is 0.
    while (status >> word && word != "VmHWM:") {
    }
    double kilobytes = 0;
    status >> kilobytes;
    // Linux then lowers the peak to what is resident now, so a call just before the work discards
    // earlier peaks.
    std::ofstream("/proc/self/clear_refs") << 5;
    return kilobytes * 1024;
}

Comparison::Comparison(std::string name, Measurement subject, Measurement baseline, double highestRatio, Runs runs)
{
    entries().push_back({std::move(name), std::move(subject), std::move(baseline), highestRatio, runs});
}

}  // namespace bench

int main(int argc, char** argv)
{
    // The library takes its own flags out of argv first, so what is left in argv[1] is the filter.
    benchmark::Initialize(&argc, argv);
    const std::regex filter(argc > 1 ? argv[1] : ".");
    for (const auto& entry : bench::entries()) {
        if (std::regex_search(entry.name, filter))
            bench::report(entry);
    }
}
