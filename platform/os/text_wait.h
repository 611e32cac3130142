#pragma once

// Waiting until a line says one of a few texts: a modem's replies, a host's prompts, a script's wait.

#include "platform/os/system_timer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

/// What a wait does with a byte that came.
enum class HeardByte {
    Take,    ///< Looks for the texts with it.
    Ignore,  ///< As if it had not come.
    End,     ///< Ends the wait, with nothing found.
};

/// The line a wait listens to.
struct TextWaitLine {
    /// The next byte within the given wait; nothing when none came.
    std::function<std::optional<std::uint8_t>(std::chrono::milliseconds)> read;
    /// Asked before each read: true ends the wait, as a stop or a line that is gone does.
    std::function<bool()> stopped;
    /// Asked after a read that brought nothing: true ends the wait.
    std::function<bool()> down;
    /// Sees each byte first, to show it, to pass over it or to end the wait.
    std::function<HeardByte(std::uint8_t)> heard;
    /// The longest single read; no read goes past the deadline.
    std::chrono::milliseconds readSlice = std::chrono::milliseconds::max();
};

/// Waits on `timer` until the line has said one of `texts`, and gives its index; when two end on the same byte, the
/// first in the list wins. An empty text is never found. Nothing when the time ran out or the line ended the wait.
[[nodiscard]] std::optional<std::size_t> waitForText(const SystemTimer& timer, Centiseconds limit,
                                                     std::span<const std::string_view> texts, const TextWaitLine& line);

}  // namespace platform
