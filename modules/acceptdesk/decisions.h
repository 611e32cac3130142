#pragma once

// What the organisation does with a request: takes it into preparation, refuses it, or takes the refusal back.

#include <string>
#include <string_view>

namespace account {
class QueueRow;
}

namespace acceptdesk {

/// What AFLAG says of a type.
enum class Role { None, Request, Acceptance, Refusal };

[[nodiscard]] Role roleOf(int type);

/// Copies a received request into the preparation queue. A failure is shown, and leaves no copy.
[[nodiscard]] bool forwardRequest(const account::QueueRow& received);

/// Whether the preparation queue is the one on the screen, and stands on this file.
[[nodiscard]] bool isBeingPrepared(std::string_view path);

/// Turns a prepared acceptance into a refusal for the reason given, or a refusal back into an acceptance.
/// The file and its row change together; a failure is shown and changes neither.
void reverseDecision(const std::string& path, int type, std::string_view comment, const std::string& reason);

}  // namespace acceptdesk
