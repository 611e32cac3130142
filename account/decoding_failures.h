#pragma once

#include <string_view>

namespace account {

// The answers that a decoding run put before the user and could not decode, by their SOURCE, for as long as the
// program runs. The user has been told which and why, so they no longer hold the user on the answers screen, as an
// answer that is still to be decoded does. Only the interface thread uses them.

void noteFailedDecoding(std::string_view source);

[[nodiscard]] bool hasFailedDecoding(std::string_view source);

}  // namespace account
