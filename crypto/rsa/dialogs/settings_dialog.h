#pragma once

#include "platform/os/encoding.h"

namespace sealomega {

/// Shows the module's settings modally. They can be saved by a user who has the right, while no other is editing
/// them; the lock slot that sees to that is left for the caller to release.
void editSettings(const WinText& caption);

}  // namespace sealomega
