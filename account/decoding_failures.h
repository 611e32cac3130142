#pragma once

#include <string_view>

namespace account {

// The answers that a decoding run put before the user and could not decode, or that the user turned down as not
// signed by the bank, by their SOURCE in the receive folder.
// The user has been told which and why, so they no longer hold the user on the answers screen, as an answer that is
// still to be decoded does. They are kept in undecoded.lst in the user folder (docs/formats/user-folder.md), so that
// a restart does not hold the user again; an answer whose file has left the receive folder is forgotten at the next
// note. Only the interface thread uses them.

/// False when the list could not be written: the answer then holds the user again only after a restart.
bool noteFailedDecoding(std::string_view source);

[[nodiscard]] bool hasFailedDecoding(std::string_view source);

}  // namespace account
