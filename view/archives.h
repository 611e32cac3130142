#pragma once

#include "account/auxiliary_bases.h"

namespace wxf {

/// The register of archives, or null once the user has been told that it cannot be opened.
[[nodiscard]] account::ArchBase* openArchiveRegister();

}  // namespace wxf
