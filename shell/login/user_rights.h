#pragma once

#include "shell/rights/rights_base.h"

namespace shell {

/// The current user folder's rights base, not yet open.
[[nodiscard]] ZBR_Rights userRightsBase();

/// Shows the message of a failure.
bool succeeded(RightsResult result);

}  // namespace shell
