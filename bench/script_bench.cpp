/*
 * Measures the script engine in two ways: running a recursive Fibonacci against the lua5.4
 * program, and compiling generated sources of two sizes. Running and compiling are kept apart: the
 * first builds its program once before the loop, the second builds it on every pass.
 */
#include "bench/harness/comparison.h"
#include "kernel/data/values/field.h"
#include "kernel/script/script_engine.h"
#include "platform/os/format_text.h"
#include "platform/os/process.h"
#include "tests/support/folders.h"

namespace {

// Both languages must produce this value, so a run that fails or miscounts is not timed as a
// success.
constexpr int kFibonacciOf30 = 832040;

void fibonacciInQol(benchmark::State& state)
{
    const test::TempFolder folder;
    const auto program = core::_buildProgram(
        folder.write("fib.qol", "long fib(long n) { if (n < 2) return n; return fib(n - 1) + fib(n - 2); }"
                                "long main() { return fib(30); }"));
    for (auto _ : state) {
        core::DField result(core::FT_LONG);
        if (!core::_runProgram(program.get(), "main", &result) || result.asLong() != kFibonacciOf30)
            return state.SkipWithError("wrong result");
    }
}

void fibonacciInLua(benchmark::State& state)
{
    const std::string script = "local function fib(n) if n < 2 then return n end return fib(n - 1) + fib(n - 2) end "
                               "io.write(fib(30))";
    for (auto _ : state) {
        // Each pass starts a new process, so the Lua time includes its start and the parsing of
        // the script.
        const auto run = platform::runProcess({"lua5.4", {"-e", script}});
        if (!run || run->output != std::to_string(kFibonacciOf30))
            return state.SkipWithError("lua5.4 did not run");
    }
}

/// Half of the names are globals; the others are functions that use them and each other.
bench::Measurement compileNames(int count)
{
    return [count](benchmark::State& state) {
        std::string source = "int f0() { return 0; }\n";
        // Each pass adds two names, so 10,000 gives v1 to v5000 and f1 to f5000. Index 3 yields
        // "int v3; int f3() { return v3 + f2(); }", and f0 above ends the chain.
        for (int index = 1; index <= count / 2; ++index)
            source += formatText("int v%d; int f%d() { return v%d + f%d(); }\n", index, index, index, index - 1);
        const test::TempFolder folder;
        const std::string path = folder.write("names.qol", source);
        for (auto _ : state) {
            if (!core::_buildProgram(path))
                return state.SkipWithError("not compiled");
        }
    };
}

const bench::Comparison calls{"script: Fibonacci of 30 against lua5.4", fibonacciInQol, fibonacciInLua, 5};
const bench::Comparison names{"script: compiling 10,000 names against 1,000", compileNames(10'000), compileNames(1'000),
                              15};

}  // namespace
