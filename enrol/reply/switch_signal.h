#pragma once

// The bank's signal to use the server of the new cipher system: the server joins DATA\ip.ini, the list of known
// servers, and becomes the one that the TCP/IP transport calls first (docs/formats/registration-answers.md).

#include <string_view>

namespace enrolreply {

/// 0 when the settings now name the new server; 1 after a message, or without one where nothing can be said.
int applySwitchSignal(std::string_view path);

}  // namespace enrolreply
