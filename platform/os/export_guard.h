#pragma once

// How every function that a plug-in exports runs its work. Its caller is another library, which no exception may reach:
// what was thrown is told to the user as an error message, and the function gives its failure.

#include <functional>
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

}  // namespace platform
