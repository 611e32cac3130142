#pragma once

// What the queues have to say when the user leaves a screen or the program.

#include <string_view>

namespace shell {

/// The answers screen is not left while an answer is still encrypted; the user is told so.
[[nodiscard]] bool mayLeaveEntry(std::string_view name);

/// Reminds of unsent, unprocessed and unread documents. False when the user decides to stay.
[[nodiscard]] bool passReminders();

}  // namespace shell
