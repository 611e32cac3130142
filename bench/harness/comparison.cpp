#include "bench/harness/comparison.h"

#include <fmt/core.h>

#include <fstream>
#include <regex>
#include <vector>

namespace bench {
namespace {

struct Entry {
    std::string name;
    Measurement subject, baseline;
    double highestRatio;
};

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
        if (value < 1e-3)
            return fmt::format("{:.3f} us", value * 1e6);
        return fmt::format("{:.2f} ms", value * 1e3);
    }
};

class FigureReporter : public benchmark::BenchmarkReporter {
public:
    Figure figure;

    bool ReportContext(const Context&) override { return true; }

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

Figure measure(const Measurement& measurement)
{
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("measurement", measurement)->UseRealTime();
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    return reporter.figure;
}

void report(const Entry& entry)
{
    const Figure baseline = measure(entry.baseline);
    const Figure subject = measure(entry.subject);
    const double ratio = subject.value / baseline.value;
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
    while (status >> word && word != "VmHWM:") {
    }
    double kilobytes = 0;
    status >> kilobytes;
    std::ofstream("/proc/self/clear_refs") << 5;
    return kilobytes * 1024;
}

Comparison::Comparison(std::string name, Measurement subject, Measurement baseline, double highestRatio)
{
    entries().push_back({std::move(name), std::move(subject), std::move(baseline), highestRatio});
}

}  // namespace bench

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    const std::regex filter(argc > 1 ? argv[1] : ".");
    for (const auto& entry : bench::entries()) {
        if (std::regex_search(entry.name, filter))
            bench::report(entry);
    }
}
