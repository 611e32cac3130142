#pragma once

// No Qt here: transports include this header too.

#include <functional>
#include <optional>
#include <type_traits>

namespace ui {
namespace detail {
void runOnUiThread(const std::function<void()>& work);
}

/// True also in a process without windows.
[[nodiscard]] bool isUiThread();

/// Does the work on the thread of the windows, waits, and hands back its result or its exception. That thread must
/// be running an event loop, not waiting for the caller. On that thread, or without one, it is a plain call.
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
