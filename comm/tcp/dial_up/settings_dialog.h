#pragma once

#include "comm/tcp/dial_up/settings.h"

namespace tcplink {

/// Lets the user say whether a session begins with a call, and which entries are offered.
void editDialSettings(DialKeys keys);

}  // namespace tcplink
