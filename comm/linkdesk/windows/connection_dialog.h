#pragma once

#include "comm/linkdesk/session/connection.h"

namespace linkdesk {

/// Asks for the channel, the login and the signature, and remembers or forgets the key as told.
/// Nothing when the user cancels.
[[nodiscard]] std::optional<Connection> askConnection(const ConnectionChoices& choices, SessionMode mode);

}  // namespace linkdesk
