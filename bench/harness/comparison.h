#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string>

namespace bench {

using Measurement = std::function<void(benchmark::State&)>;

/// A measurement that sets one of these counters is judged by it instead of by its wall time.
inline constexpr char kBytesCounter[] = "bytes";
inline constexpr char kReadsCounter[] = "reads";

/// The most memory that the process has held since the last call.
double takePeakBytes();

/// Speed is only ever stated as the ratio of two measurements from one run. Define one at namespace scope:
///
///     const Comparison reading{"task file: 100,000 records against 1,000", readRecords(100'000), readRecords(1'000),
///     150};
///
/// A measurement that the machine's other work sways, such as one through pseudo-terminals and other processes, is
/// better taken as the median of a few runs of one iteration each, the subject's and the baseline's in turn:
///
///     const Comparison receiving{"modem line: ...", session, rz, 1.5, Runs{5}};
struct Runs {
    int count = 0;  ///< 0: as many iterations as the library wants, once.
};

struct Comparison {
    Comparison(std::string name, Measurement subject, Measurement baseline, double highestRatio, Runs runs = {});
};

}  // namespace bench
