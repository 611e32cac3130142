/*
 * Turns the exception being handled into a text and passes it to the function the host has set, or
 * to standard error when none is set.
 */
#include "platform/os/export_guard.h"

#include "platform/os/encoding.h"

#include <exception>
#include <iostream>
#include <mutex>

namespace platform {
namespace {

struct Teller {
    std::mutex mutex;
    std::function<void(std::string_view)> tell;
};

Teller& teller()
{
    static Teller one;
    return one;
}

}  // namespace

void setExportFailureTeller(std::function<void(std::string_view text)> tell)
{
    const std::scoped_lock lock(teller().mutex);
    teller().tell = std::move(tell);
}

void tellCaughtFailure() noexcept
{
    try {
        std::string what;
        try {
            // Works only inside a handler: with no exception in flight, this ends the program.
            throw;
        } catch (const std::exception& error) {
            what = error.what();
        } catch (...) {
            what = "an exception of no standard type";
        }
        std::function<void(std::string_view)> tell;
        {
            // The function is copied under the lock and called after it, so it may itself call
            // setExportFailureTeller without a deadlock.
            const std::scoped_lock lock(teller().mutex);
            tell = teller().tell;
        }
        if (tell)
            tell(dosFromUtf8(what));
        else
            std::cerr << what << '\n';
    } catch (...) {
        // Nothing is left to tell it with.
    }
}

}  // namespace platform
