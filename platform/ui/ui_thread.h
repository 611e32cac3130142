#pragma once

// No Qt here: transports include this header too.

#include <functional>
#include <optional>
#include <stdexcept>
#include <type_traits>

namespace ui {
namespace detail {
void runOnUiThread(const std::function<void()>& work);
}

/// True also in a process that has had no application. Once one has gone, true only on the thread it ran on.
[[nodiscard]] bool isUiThread();

/// What a worker's errand gives once the application's event loop has ended, or the application has gone, before the
/// errand ran; it then never will.
struct UiThreadEnded : std::runtime_error {
    UiThreadEnded();
};

/// Does the work on the thread of the windows, waits, and hands back its result or its exception. That thread must
/// be running an event loop, not waiting for the caller. On that thread, or in a process that has had no application,
/// it is a plain call. Once the application's loop has ended, while the application goes, or once it has gone, a
/// worker's call throws UiThreadEnded at once, whatever the work.
template <class Work>
auto runOnUiThread(Work&& work)
{
    using Result = std::remove_cvref_t<std::invoke_result_t<Work&>>;
    if constexpr (std::is_void_v<Result>) {
        detail::runOnUiThread([&] { work(); });
    } else {
        std::optional<Result> result;
        detail::runOnUiThread([&] { result.emplace(work()); });
        return Result(std::move(*result));
    }
}

/// Queues the work for the thread of the windows and returns at once.
void postToUiThread(std::function<void()> work);

/// Lets windows repaint in the middle of long work, without taking keys or clicks.
void repaintWindows();

}  // namespace ui
