#pragma once

#include "contracts/crypto_module.h"

namespace queuedesk {

/// The key prompt of the screens: asks for a signature and its password. The ident is empty when the user cancelled.
[[nodiscard]] contracts::KeyAnswer askKey(const contracts::KeyRequest& request);

}  // namespace queuedesk
