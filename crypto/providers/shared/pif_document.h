#pragma once

#include "view/files.h"

#include <functional>
#include <string>

namespace providers {

/// Turns a signed document of a PIF type into its PIF document, a readable copy in front of the signed file, and signs
/// that anew. Nothing to do for other types. A failure to build it is told even to a silent run: no retry mends it.
[[nodiscard]] bool completePif(int type, const std::function<wxf::PifResult(const std::string& typeName)>& build,
                               const std::function<bool()>& signAgain);

}  // namespace providers
