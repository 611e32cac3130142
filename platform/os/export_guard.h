#pragma once

// How every function that a plug-in exports runs its work. Its caller is another library, which no exception may reach:
// what was thrown is told to the user as an error message, and the function gives its failure. A library with a C
// interface leaves the telling to its callers, which learn of the failure from its result code alone.

#include <functional>
#include <new>
#include <string_view>

namespace platform {

/// Where caught failures are told, in cp866; the host points it at its error box. Until then they go to standard error.
void setExportFailureTeller(std::function<void(std::string_view text)> tell);

/// Tells the exception being handled.
void tellCaughtFailure() noexcept;

/// Runs an export's work and gives what it gives, or `failed` when it throws.
template <class Result, class Work>
Result guardExport(Result failed, const Work& work) noexcept
{
    try {
        return work();
    } catch (...) {
        tellCaughtFailure();
    }
    return failed;
}

/// Runs the work of an export that gives nothing.
template <class Work>
void guardExport(const Work& work) noexcept
{
    try {
        work();
    } catch (...) {
        tellCaughtFailure();
    }
}

/// What an export of a C interface gives when its work throws: its callers tell running out of memory apart.
template <class Result>
struct FailureCodes {
    Result failed;
    Result outOfMemory;
};

template <class Result>
FailureCodes(Result, Result) -> FailureCodes<Result>;

/// Runs the work of an export of a C interface and gives what it gives, or its failure code when it throws. Nothing is
/// told: its callers report the code in their own words.
template <class Result, class Work>
Result guardExport(FailureCodes<Result> codes, const Work& work) noexcept
{
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return codes.outOfMemory;
    } catch (...) {
        return codes.failed;
    }
}

/// Asks for the guard of a C interface's export that gives nothing, which has no way to say that it failed.
inline constexpr struct Untold {
} untold;

/// Runs the work of an export of a C interface that gives nothing; what it throws ends it untold.
template <class Work>
void guardExport(Untold, const Work& work) noexcept
{
    try {
        work();
    } catch (...) {
        // Its callers learn of failures from the results of the exports that do the work.
    }
}

}  // namespace platform
